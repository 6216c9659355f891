/*
 * Keeps a list of the usable things inside the trigger and picks one of them on demand. Entering
 * appends and leaving erases, while the choice is made at call time, so readiness is read fresh
 * but the layer is the one stored on entry. The chosen thing is handed the character that awake
 * resolved.
 */
#include "game/Scripts/Player/Interactor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Interfaces/ICharacterController.h"
#include "game/Scripts/Interfaces/IInteractable.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(Interactor)

void Interactor::awake() {
    if (engine::GameObject* go = characterController.get())
        charController = go->getComponent<ICharacterController>();
    else
        charController = getComponentInParent<ICharacterController>();
}

void Interactor::onTriggerEnter(engine::physics::Collider2D& other) {
    IInteractable* i = other.gameObject().getComponent<IInteractable>();
    if (!i) return;
    auto listed = [i](const InteractableObject& e) { return e.interactable.get() == i; };
    if (std::any_of(interactableObjects.begin(), interactableObjects.end(), listed)) return;
    interactableObjects.push_back({i, i->Layer()});
}

void Interactor::onTriggerExit(engine::physics::Collider2D& other) {
    IInteractable* i = other.gameObject().getComponent<IInteractable>();
    if (!i) return;
    auto it = std::find_if(interactableObjects.begin(), interactableObjects.end(),
                           [i](const InteractableObject& e) { return e.interactable.get() == i; });
    if (it != interactableObjects.end()) interactableObjects.erase(it);
}

IInteractable* Interactor::Best(int floor) const {
    IInteractable* best = nullptr;
    int bestLayer = floor;
    for (const InteractableObject& e : interactableObjects) {
        IInteractable* i = e.interactable.get();
        // The >= lets a later entry win a tie: with ready layers 2, 5, 5 the third is returned.
        // Null references are passed over.
        if (i && i->Ready() && e.layer >= bestLayer) {
            best = i;
            bestLayer = e.layer;
        }
    }
    return best;
}

void Interactor::Interact() {
    if (IInteractable* best = Best(-1000)) best->InteractWith(charController.get());
}

// The floor is higher than the one in Interact: a thing on layer -500 can be used by a tap but is
// not reported here.
IInteractable* Interactor::GetInteractable() const { return Best(-100); }

} // namespace Veskal
