#pragma once
// A level exit the player uses like a door, optionally locked by a key item.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"

#include <string>

namespace Veskal {

class PlayerController;
class SoundManager;

class LevelChangerDoor : public engine::Component, public IInteractable {
    ENGINE_COMPONENT(LevelChangerDoor, engine::Component)

    int layer = 0;
    std::string keyName;
    bool ready = true;
    bool doonce = true;
    engine::Ref<SoundManager> sm;
    engine::Ref<PlayerController> pc;
    ENGINE_FIELDS(layer, keyName)

    const std::string& KeyName() const { return keyName; }
    void KeyName(std::string k) { keyName = std::move(k); }

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    void InteractWith(ICharacterController* character) override;
    // Plays the door transition and then finishes the level.
    void Teleport(bool fromAdsManager);
};

} // namespace Veskal
