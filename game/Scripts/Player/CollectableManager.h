#pragma once
// The boy's hand: at most one item, taken in, let go of, or consumed. While an item is held it is
// posed on the hand bone every frame, its size made up for the scale zone the boy stands in.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class Collectable;
class PlayerCoords;
class ScaleZoneManager;
class ThrowManager;

class CollectableManager : public engine::Component {
    ENGINE_COMPONENT(CollectableManager, engine::Component)

    engine::Ref<PlayerCoords> playerCoords;
    // The object among the children that carries held items; found at creation unless data set it.
    engine::Ref<ThrowManager> throwManager;
    // The hand bone's follower of playerCoords, taken at start.
    engine::Ref<engine::Transform> hand;
    // The boy's scale-zone sensor.
    engine::Ref<ScaleZoneManager> sz;
    // Zone-scale compensation of the held item: |zone scale / its local x scale| at the pick-up.
    float scly = 1;
    // The held object; null when the hand is empty.
    engine::Ref<engine::GameObject> item;
    ENGINE_FIELDS(playerCoords, throwManager, sz)

    void awake() override;
    void start() override;
    // After the bone followers and PlayerCoords, so the item shows this frame's hand.
    void lateUpdate() override;

    engine::GameObject* Item() const;
    // Level scripts put an object into the hand or empty it directly.
    void Item(engine::GameObject* object);
    // The Collectable of the held object, or null.
    Collectable* HeldCollectable() const;
    // The hand is empty.
    bool CanPickUp() const;
    // Takes the item into the hand (dropping a held one first): not ready, untagged, on layer 11, its
    // body kinematic and still, any flicker stopped, parented to the throw manager at its origin.
    void pickUp(engine::GameObject* key);
    // Lets go: the body dynamic, the item ready again and unparented where it is; the hand is empty.
    // Tag and layer stay as the pick-up set them.
    void DropItem();
    // Consumes the held item: parked at (-1000, 0, 0), kinematic and still, not ready, unparented;
    // the hand is empty.
    void DeleteItem();
};

} // namespace Veskal
