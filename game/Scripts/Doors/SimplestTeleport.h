#pragma once
// Whatever enters its trigger is placed at `otherSide` at once: thrown items and characters too, with
// no transition and no tag test.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class SimplestTeleport : public engine::Component {
    ENGINE_COMPONENT(SimplestTeleport, engine::Component)

    engine::Ref<engine::Transform> otherSide;
    ENGINE_FIELDS(otherSide)

    // Moves the object that carries the collider's body, so a collider on a child of a rig moves the
    // whole rig rather than tearing the child away.
    void onTriggerEnter(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
