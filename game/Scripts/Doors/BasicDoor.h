#pragma once
// A door without a checkpoint record: the boy stands in its trigger and presses interact; with its key
// item (matched by the item's object name) he comes out at `otherSide`. It acts whatever the boy's
// free will, and level scripts read and write its key.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class CamManager;
class CollectableManager;
class GameManager;
class InputManager;
class PlayerController;
class SoundManager;

class BasicDoor : public engine::Component {
    ENGINE_COMPONENT(BasicDoor, engine::Component)

    engine::Ref<engine::Transform> otherSide;
    bool isDamaged = false;
    bool canBeOpened = true;
    bool playOpenSound = true;
    // The object name of the item that opens it; "" needs none.
    std::string keyName;
    // Found when the boy first enters.
    engine::Ref<PlayerController> player;
    engine::Ref<InputManager> inputManager;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<CamManager> camManager;
    engine::Ref<CollectableManager> collectableManager;
    engine::Ref<GameManager> gameManager;
    bool inside = false;
    ENGINE_FIELDS(otherSide, isDamaged, canBeOpened, playOpenSound, keyName)

    const std::string& KeyName() const { return keyName; }
    void KeyName(std::string k) { keyName = std::move(k); }

    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
