/*
 * Only registers the component; it adds no behaviour of its own.
 */
#include "game/Scripts/Player/ThrowManager.h"

namespace Veskal {

ENGINE_REGISTER(ThrowManager)

} // namespace Veskal
