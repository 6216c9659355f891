#pragma once
// The interaction sensor on the boy: the usable things in range, in order of entering; a tap uses
// the ready one with the highest layer.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace Veskal {

class ICharacterController;
class IInteractable;

class Interactor : public engine::Component {
    ENGINE_COMPONENT(Interactor, engine::Component)

    struct InteractableObject {
        engine::Ref<IInteractable> interactable;
        // The interactable's Layer when it entered.
        int layer = 0;
    };

    // The object that carries the character: data names it, else the nearest parent with one.
    engine::Ref<engine::GameObject> characterController;
    engine::Ref<ICharacterController> charController;
    std::vector<InteractableObject> interactableObjects;
    ENGINE_FIELDS(characterController)

    void awake() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;

    // Uses the ready interactable in range with the highest layer (a tie goes to the later one).
    void Interact();
    // The same choice among layers of -100 and above, or null.
    IInteractable* GetInteractable() const;

private:
    IInteractable* Best(int floor) const;
};

} // namespace Veskal
