#pragma once
// The boy's hand: at most one item. This step holds the held item and consuming it.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class Collectable;

class CollectableManager : public engine::Component {
    ENGINE_COMPONENT(CollectableManager, engine::Component)

    engine::Ref<Collectable> item;

    Collectable* Item() const;
    // Consumes the held item: moved far away, no longer ready, unparented; the hand is empty.
    void DeleteItem();
};

} // namespace Veskal
