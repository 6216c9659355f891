/*
 * Copies the zone's values once at start; later field changes do not reach Surface() or Layer().
 */
#include "game/Scripts/_Music/FootstepZone.h"

namespace Veskal {

ENGINE_REGISTER(FootstepZone)

void FootstepZone::start() {
    surface_ = surface;
    layer_ = layer;
}

} // namespace Veskal
