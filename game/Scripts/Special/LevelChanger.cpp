/*
 * Takes the player out of the level when he enters the trigger. He is remembered first, then
 * either the ad panel opens with this component handed to it, or ToNext runs directly. The exit
 * plays the camera's door move, whose callback starts the routine that ends play and asks for the
 * next level. The door move and the routine are static, so another kind of exit can use them.
 */
#include "game/Scripts/Special/LevelChanger.h"

#include "engine/core/Objects.h"
#include "engine/physics/Collider2D.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(LevelChanger)

void LevelChanger::onTriggerEnter(engine::physics::Collider2D& other) {
    PlayerController* player = other.gameObject().getComponent<PlayerController>();
    if (!player) return;
    pc = player;
    if (Porting::AdsManager* ads = Porting::AdsManager::GateForActiveScene()) {
        ads->OpenShowAdPanel(this);
        return;
    }
    ToNext(false);
}

void LevelChanger::ToNext(bool fromAdsManager) {
    PlayerController* player = pc.get();
    // The flag is set here and not on entry, so the trigger can ask the ad gate again until an
    // exit has begun.
    if (!player || tried) return;
    tried = true;
    LeaveThroughDoor(*this, player, fromAdsManager);
}

void LevelChanger::LeaveThroughDoor(engine::Component& exit, PlayerController* player, bool fromAdsManager) {
    // The callback holds a Ref and checks it, so no routine starts if the exit object no longer
    // resolves by then.
    engine::Ref<engine::Component> self(&exit);
    auto finish = [self, fromAdsManager] {
        if (engine::Component* c = self.get()) c->startRoutine(FinishLevel(fromAdsManager));
    };
    // Without a player or a camera there is no transition to wait for, so the level finishes
    // directly.
    if (CamManager* cam = player ? player->Cam() : nullptr)
        cam->MoveThrowDoor(finish);
    else
        finish();
}

engine::Routine LevelChanger::FinishLevel(bool fromAdsManager) {
    co_await engine::wait::seconds(0.01);
    if (GameManager* gm = engine::findObjectOfType<GameManager>()) gm->DeathGame();
    engine::GameObject* e = engine::findWithTag("Engine");
    if (GameController* gc = e ? e->getComponent<GameController>() : nullptr) gc->nextLevel(fromAdsManager);
}

} // namespace Veskal
