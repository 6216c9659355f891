/*
 * Reports the surface of the zone that _fsz has chosen, or 0 without one.
 */
#include "game/Scripts/_Music/SoundZoneManager.h"

namespace Veskal {

ENGINE_REGISTER(SoundZoneManager)

float SoundZoneManager::GetSurface() const {
    const FootstepZone* z = _fsz.Chosen();
    return z ? z->Surface() : 0.0f;
}

} // namespace Veskal
