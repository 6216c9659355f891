/*
 * Only registers the component; the behaviour is Helper's, with SwitchesSprites answering false.
 */
#include "game/Scripts/Other/Helper_Image.h"

namespace Veskal {

ENGINE_REGISTER(Helper_Image)

} // namespace Veskal
