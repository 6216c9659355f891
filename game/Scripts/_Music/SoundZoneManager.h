#pragma once
// The boy's footstep-zone sensor: the surface under him.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/ZoneList.h"
#include "game/Scripts/_Music/FootstepZone.h"

namespace Veskal {

class SoundZoneManager : public engine::Component {
    ENGINE_COMPONENT(SoundZoneManager, engine::Component)

    ZoneList<FootstepZone> _fsz;

    void onTriggerEnter(engine::physics::Collider2D& other) override { _fsz.Enter(other); }
    void onTriggerExit(engine::physics::Collider2D& other) override { _fsz.Exit(other); }

    // 0 without a zone; else the Surface of the chosen zone (highest layer, first entered on ties).
    float GetSurface() const;
};

} // namespace Veskal
