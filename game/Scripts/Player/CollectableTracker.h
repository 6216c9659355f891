#pragma once
// A trigger zone that says whether a lying item with a given key is inside it. An item picked up
// inside the zone stops counting; put down again it counts once the physics reports it afresh.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class Collectable;

class CollectableTracker : public engine::Component {
    ENGINE_COMPONENT(CollectableTracker, engine::Component)

    // The item reported inside.
    engine::Ref<Collectable> item;
    // An item with the right key that entered and is not yet counted (it may still be in the hand).
    engine::Ref<Collectable> tempItem;
    bool tmp = false;
    bool inside = false;
    // The wanted item key.
    std::string key;
    ENGINE_FIELDS(key)

    bool Inside() const { return inside; }
    Collectable* Item() const;

    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
