/*
 * The trigger callbacks remember the boy and the managers he refers to, and update turns an
 * interact press into a refusal or a passage. A press is checked against the blend, the lock, the
 * key and the damage in that order, and the first obstacle ends it. Sounds and the passage go
 * through DoorUse.
 */
#include "game/Scripts/Doors/BasicDoor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(BasicDoor)

void BasicDoor::onTriggerEnter(engine::physics::Collider2D& other) {
    if (other.gameObject().tag() != "Player") return;
    PlayerController* boy = DoorUse::Carrier(other).getComponent<PlayerController>();
    if (!boy) return;
    inside = true;
    // These references stay set after he leaves, so `inside` alone tells whether a press counts
    // for this door.
    player = boy;
    inputManager = boy->inputManager;
    camManager = boy->camManager;
    collectableManager = boy->collectableManager;
    gameManager = boy->gameManager;
}

void BasicDoor::onTriggerExit(engine::physics::Collider2D& other) {
    if (other.gameObject().tag() == "Player") inside = false;
}

void BasicDoor::update() {
    PlayerController* boy = player.get();
    if (!boy) return;
    CollectableManager* hand = collectableManager.get();
    engine::GameObject* held = hand ? hand->Item() : nullptr;
    const bool keyPasses = keyName.empty() || (held && held->name() == keyName);
    InputManager* input = inputManager.get();
    if (!inside || !input || !input->Submit()) return;
    if (GameManager* gm = gameManager.get(); gm && gm->JumpedRecently()) return;
    if (!canBeOpened) {
        DoorUse::Play(soundManager, "door_locked");
        return;
    }
    if (!keyPasses) {
        DoorUse::Play(soundManager, "i_need_a_key");
        DoorUse::Play(soundManager, "door_locked");
        return;
    }
    // Damage is tested after the key, so a boy without the key hears about the key and not about
    // the damage.
    if (isDamaged) {
        DoorUse::Play(soundManager, "this_door_is_damaged");
        DoorUse::Play(soundManager, "door_damaged");
        return;
    }
    if (playOpenSound) DoorUse::Play(soundManager, "door_open");
    // A name still set here means the held item matched it, so `hand` is not null. Clearing it
    // lets him pass later without an item.
    if (!keyName.empty()) {
        keyName.clear();
        hand->DeleteItem();
    }
    DoorUse::PlaceThroughDoor(camManager.get(), *boy, otherSide.get());
}

} // namespace Veskal
