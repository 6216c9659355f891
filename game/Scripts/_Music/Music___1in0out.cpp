/*
 * Only registers the second name; the behaviour is inherited from Music_1in0out.
 */
#include "game/Scripts/_Music/Music___1in0out.h"

namespace Veskal {

ENGINE_REGISTER(Music___1in0out)

} // namespace Veskal
