/*
 * Only registers the component; no behaviour is added here.
 */
#include "game/Scripts/_Music/Music_Track_Trig.h"

namespace Veskal {

ENGINE_REGISTER(Music_Track_Trig)

} // namespace Veskal
