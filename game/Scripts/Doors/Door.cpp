/*
 * Answers a use with a passage or a refusal sound, and keeps the key name and readiness in a
 * record. Init builds the path that Save and Load use, so it has to run before them. A used key is
 * saved as an empty name, which is why the door needs no item after a reload.
 */
#include "game/Scripts/Doors/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(Door)

void Door::InteractWith(ICharacterController* character) {
    PlayerController* boy = DoorUse::Player(character);
    if (!boy) return;
    const bool keyPasses = DoorUse::KeyPasses(*boy, keyName);
    if (GameManager* gm = boy->gameManager.get(); gm && gm->JumpedRecently()) return;
    if (isDamaged) {
        DoorUse::Play(soundManager,
                      engine::Random::range(0, 5) < 4 ? "this_door_is_damaged" : "l9_is_damaged");
        if (playOpenSound) DoorUse::Play(soundManager, "door_damaged");
        return;
    }
    if (canBeOpened && keyPasses) {
        if (playOpenSound) DoorUse::Play(soundManager, "door_open");
        // The door behind `target` loses its key name too; otherwise the way back could ask for
        // the item that is consumed here.
        if (!keyName.empty()) {
            keyName.clear();
            if (Door* other = target ? target->getComponent<Door>() : nullptr) other->keyName.clear();
            if (CollectableManager* hand = boy->collectableManager.get()) hand->DeleteItem();
        }
        DoorUse::PlaceThroughDoor(boy->Cam(), *boy, target.get());
        return;
    }
    // A door locked for good gives only the locked sound, since no key would help.
    if (canBeOpened) DoorUse::Play(soundManager, "i_need_a_key");
    if (playOpenSound) DoorUse::Play(soundManager, "door_locked");
}

void Door::Init() {
    engine::Scene* s = gameObject().scene();
    filePath = AppSettings::Key((s ? s->name() : std::string()) + "_door_" +
                                AppSettings::PlacementHash(gameObject()) + ".json");
}

void Door::Save() {
    DoorParams p;
    p.keyName = keyName;
    p.ready = ready;
    WriteRecord(filePath, p);
}

void Door::Load() {
    DoorParams p;
    // Without a readable record the door keeps the values it already has.
    if (!ReadRecord(filePath, p)) return;
    keyName = p.keyName;
    ready = p.ready;
}

} // namespace Veskal
