/*
 * Only registers the second name; the behaviour is inherited from Music_Param_Tail.
 */
#include "game/Scripts/_Music/Music___Param_Tail.h"

namespace Veskal {

ENGINE_REGISTER(Music___Param_Tail)

} // namespace Veskal
