#pragma once
// An item the boy can pick up, carry, throw, drop and insert. This step holds its identity and the
// pick-up callback; carrying, checkpoint state and throwing arrive with the interaction.

#include "engine/core/Event.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace Veskal {

class ICharacterController;

class Collectable : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(Collectable, LevelObject)

    std::string key;
    int layer = 0;
    bool ready = true;
    bool throwable = true;
    ENGINE_FIELDS(key, layer, ready, throwable)

    // Asked before a pick-up: each subscriber writes its answer into the flag; the last answer counts.
    engine::Event<ICharacterController*, bool&> onInteract;

    const std::string& Key() const { return key; }
    void Key(std::string k) { key = std::move(k); }

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Runs the pick-up callback; the pick-up itself arrives with the interaction.
    void InteractWith(ICharacterController* charController) override;
    // The answer of the subscribers (true when there are none).
    bool AskSubscribers(ICharacterController* charController);
};

} // namespace Veskal
