/*
 * Asks the zone list anew on each call, so no scale is cached here.
 */
#include "game/Scripts/Player/ScaleZoneManager.h"

namespace Veskal {

ENGINE_REGISTER(ScaleZoneManager)

float ScaleZoneManager::GetScale() const {
    const ScaleZone* z = _sz.Chosen();
    return z ? z->Scale() : 1.0f;
}

} // namespace Veskal
