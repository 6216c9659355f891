#include "game/Scripts/Special/LevelChangerDoor.h"

#include "engine/core/Objects.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Scripts/Managers/CamManager.h"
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
    Collectable* held = hand ? hand->Item() : nullptr;
    bool keyPasses = keyName.empty() || (held && held->Key() == keyName);
    GameManager* gm = engine::findObjectOfType<GameManager>();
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
        keyName.clear();
        hand->DeleteItem();
    }
    if (!doonce) return;
    engine::Scene* active = engine::SceneManager::activeScene();
    if (!active || active->name() != "2_Field") {
        if (Ads::AdsManager* ads = engine::findObjectOfType<Ads::AdsManager>()) {
            ads->OpenShowAdPanel(this);
            return;
        }
    }
    Teleport(false);
}

void LevelChangerDoor::Teleport(bool fromAdsManager) {
    doonce = false;
    engine::Ref<LevelChangerDoor> self(this);
    auto finish = [self, fromAdsManager] {
        if (LevelChangerDoor* d = self.get()) d->startRoutine(LevelChanger::FinishLevel(fromAdsManager));
    };
    PlayerController* player = pc.get();
    if (CamManager* cam = player ? player->Cam() : nullptr)
        cam->MoveThrowDoor(finish);
    else
        finish();
}

} // namespace Veskal
