/*
 * Only registers the component, which has nothing to run.
 */
#include "game/Scripts/_Music/SoundController.h"

namespace Veskal {

ENGINE_REGISTER(SoundController)

} // namespace Veskal
