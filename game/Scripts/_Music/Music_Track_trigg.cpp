/*
 * Only registers the component, which has nothing to run.
 */
#include "game/Scripts/_Music/Music_Track_trigg.h"

namespace Veskal {

ENGINE_REGISTER(Music_Track_trigg)

} // namespace Veskal
