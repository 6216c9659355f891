#pragma once
// A door the boy uses: with its key (or none needed) the screen darkens and he comes out at `target`;
// a damaged or locked door says so. Its key and readiness belong to the checkpoint.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace Veskal {

class SoundManager;

class Door : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(Door, LevelObject)

    struct DoorParams {
        ENGINE_RECORD(DoorParams)
        // "" once the key was used.
        std::string keyName;
        bool ready = true;
        ENGINE_FIELDS(keyName, ready)
    };

    std::string filePath;
    // Where the boy comes out; level scripts move carts and crates through with him.
    engine::Ref<engine::Transform> target;
    int layer = 0;
    bool isDamaged = false;
    // False: locked for good.
    bool canBeOpened = true;
    // Gates the opening and locked sounds.
    bool playOpenSound = true;
    // The Collectable key that opens it; "" needs none.
    std::string keyName;
    engine::Ref<SoundManager> soundManager;
    bool ready = true;
    ENGINE_FIELDS(target, layer, isDamaged, canBeOpened, playOpenSound, keyName, ready)

    const std::string& KeyName() const { return keyName; }
    void KeyName(std::string k) { keyName = std::move(k); }
    engine::Transform* _target() const { return target.get(); }

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Nothing during a present/past blend; a damaged door says so whatever the key; with the key (used
    // up, also on the other side's door) the boy goes through to `target`.
    void InteractWith(ICharacterController* character) override;

    void Init() override;
    void Save() override;
    void Load() override;
};

} // namespace Veskal
