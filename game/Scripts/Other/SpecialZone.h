#pragma once
// A trigger that gives the boy (a collider tagged exactly "Player" whose object has a ZIndexManager)
// its own sorting order while he is inside, and his default one when he leaves.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class SpecialZone : public engine::Component {
    ENGINE_COMPONENT(SpecialZone, engine::Component)

    int zIndex = -1;
    ENGINE_FIELDS(zIndex)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
