#pragma once
// A large door opened by the lever item: the boy uses it holding the item keyed "lever", the lever is
// mounted in the door and turns for upTime seconds while the door's animator opens it. Not saved.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace engine::anim {
class Animator;
}
namespace engine::physics {
class Collider2D;
}

namespace Veskal {

class CollectableManager;

class MegaDoor : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(MegaDoor, LevelObject)

    int layer = 0;
    bool ready = true;
    engine::Ref<engine::anim::Animator> animator;
    // Degrees per second the lever turns.
    float speed = 90;
    AudioEvent doorEvent;
    AudioEvent putMetalEvent;
    // Seconds the lever turns.
    float upTime = 1;
    // Switched off once the lever has turned.
    engine::Ref<engine::physics::Collider2D> endCollider;
    engine::Ref<CollectableManager> collectableManager;
    // The mounted item's object.
    engine::Ref<engine::GameObject> lever;
    bool isOpening = false;
    ENGINE_FIELDS(layer, ready, animator, speed, doorEvent, putMetalEvent, upTime, endCollider)

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Only for the boy holding the lever: mounts it (not ready, so it cannot be picked off the door
    // while the door drives it) and opens the door.
    void InteractWith(ICharacterController* character) override;
    void Init() override;
    // After every frame's updates: the mounted lever turns, then the door is finished.
    void lateUpdate() override;
};

} // namespace Veskal
