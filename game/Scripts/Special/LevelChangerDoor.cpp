/*
 * Lets the player leave through a door once its key condition is met. A use passes the recent-jump
 * check, the key check and the once-only flag in that order, then goes to the ad gate or straight
 * to Teleport, which shares its exit sequence with LevelChanger.
 */
#include "game/Scripts/Special/LevelChangerDoor.h"

#include "engine/core/Objects.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Special/LevelChanger.h"

namespace Veskal {

ENGINE_REGISTER(LevelChangerDoor)

void LevelChangerDoor::InteractWith(ICharacterController* character) {
    auto* player = dynamic_cast<PlayerController*>(character);
    if (!player) return;
    pc = player;
    CollectableManager* hand = player->collectableManager.get();
    Collectable* held = hand ? hand->HeldCollectable() : nullptr;
    bool keyPasses = keyName.empty() || (held && held->Key() == keyName);
    GameManager* gm = engine::findObjectOfType<GameManager>();
    // Returns before the key is spent, so a use just after a time jump costs nothing and plays no
    // locked-door sounds.
    if (gm && gm->JumpedRecently()) return;
    if (!keyPasses) {
        if (!sm) sm = engine::findObjectOfType<SoundManager>();
        if (SoundManager* s = sm.get()) {
            s->PlayGlobalSound("i_need_a_key");
            s->PlayGlobalSound("door_locked");
        }
        return;
    }
    if (!keyName.empty()) {
        // Clearing the name keeps the door unlocked for later uses, so the key is spent once. A
        // non-empty name passes only with a matching held item, so hand cannot be null here.
        keyName.clear();
        hand->DeleteItem();
    }
    if (!doonce) return;
    if (Porting::AdsManager* ads = Porting::AdsManager::GateForActiveScene()) {
        ads->OpenShowAdPanel(this);
        return;
    }
    Teleport(false);
}

void LevelChangerDoor::Teleport(bool fromAdsManager) {
    // Cleared here rather than when the panel opens, so the door stays usable until the exit
    // starts.
    doonce = false;
    LevelChanger::LeaveThroughDoor(*this, pc.get(), fromAdsManager);
}

} // namespace Veskal
