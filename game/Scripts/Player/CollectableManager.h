#pragma once
// The boy's hand: at most one item. This step holds taking an item into the hand, dropping and
// consuming it; the held item's pose on the hand bone and the zone-scale compensation arrive with
// the interaction.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class Collectable;
class ThrowManager;

class CollectableManager : public engine::Component {
    ENGINE_COMPONENT(CollectableManager, engine::Component)

    // The object among the children that carries held items; found at creation unless data set it.
    engine::Ref<ThrowManager> throwManager;
    engine::Ref<Collectable> item;
    ENGINE_FIELDS(throwManager)

    void awake() override;

    Collectable* Item() const;
    // The hand is empty.
    bool CanPickUp() const;
    // Takes the item into the hand (dropping a held one first): not ready, untagged, on layer 11,
    // its body kinematic and still, parented to the throw manager at its origin.
    void pickUp(engine::GameObject* key);
    // Lets go: the body dynamic, the item ready again and unparented where it is; the hand is empty.
    void DropItem();
    // Consumes the held item: moved far away, no longer ready, unparented; the hand is empty.
    void DeleteItem();
};

} // namespace Veskal
