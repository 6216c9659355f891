#pragma once
// The boy's scale-zone sensor: the size of the zone he stands in.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/ScaleZone.h"
#include "game/Scripts/Other/ZoneList.h"

namespace Veskal {

class ScaleZoneManager : public engine::Component {
    ENGINE_COMPONENT(ScaleZoneManager, engine::Component)

    ZoneList<ScaleZone> _sz;

    void onTriggerEnter(engine::physics::Collider2D& other) override { _sz.Enter(other); }
    void onTriggerExit(engine::physics::Collider2D& other) override { _sz.Exit(other); }

    // 1 without a zone; else the Scale of the chosen zone (highest layer, first entered on ties).
    float GetScale() const;
};

} // namespace Veskal
