/*
 * Holds back a level change while an ad offer is on screen. OpenShowAdPanel remembers who asked,
 * ShowRewardedAd passes the offer to the ad service, and AdShowed closes the panel and lets the
 * requester go on. The remembered requesters are the state these steps share.
 */
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/Porting/Scripts/Core/ServiceContext.h"
#include "game/Porting/Scripts/Services/Ads/Service/IAdsService.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Special/LevelChanger.h"
#include "game/Scripts/Special/LevelChangerDoor.h"

namespace Porting {

ENGINE_REGISTER(AdsManager)
ENGINE_METHODS(AdsManager, ShowRewardedAd, AdShowed)

engine::Ref<AdsManager> AdsManager::instance_;

AdsManager* AdsManager::Instance() { return instance_.get(); }

Ads::Service::IAdsService* AdsManager::AdsService() {
    Core::ServiceContext::Instance();
    return Core::ServiceContext::Implementation<Ads::Service::IAdsService>::Service.get();
}

// The first gate stays. A second one destroys its own object and returns before it can overwrite
// instance_; once the first is gone, a new gate can take its place.
void AdsManager::awake() {
    if (instance_ && instance_.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance_ = this;
}

AdsManager* AdsManager::GateForActiveScene() {
    engine::Scene* active = engine::SceneManager::activeScene();
    // This scene returns null without the warning, since having no gate is normal there.
    if (active && active->name() == "2_Field") return nullptr;
    AdsManager* ads = engine::findObjectOfType<AdsManager>();
    if (!ads) engine::Log::warning("[AdsManager] no AdsManager in this scene; the level changes without it.");
    return ads;
}

void AdsManager::open() {
    if (engine::GameObject* p = panel.get()) p->setActive(true);
}

void AdsManager::OpenShowAdPanel(Veskal::LevelChanger* lc) {
    open();
    levelChangeComponent = lc;
}

void AdsManager::OpenShowAdPanel(Veskal::LevelChangerDoor* lc) {
    open();
    levelChangeDoor = lc;
}

void AdsManager::OpenShowAdPanel(Veskal::GameController* lc) {
    open();
    gameController = lc;
    // Only this path sets the time scale, so the level runs at normal speed behind the panel
    // whatever the scale was before.
    engine::Time::setTimeScale(1);
}

void AdsManager::ShowRewardedAd() {
    Ads::Service::IAdsService* service = AdsService();
    if (!service) {
        engine::Log::warning("[AdsManager] no ad service is registered; the offer ends as unavailable.");
        // Ending the gate here keeps the player from being stuck behind the panel.
        AdShowed();
        return;
    }
    // The result may arrive after this gate is destroyed. The callback therefore holds a Ref,
    // which then reads null, instead of a raw this.
    engine::Ref<AdsManager> self(this);
    service->ShowRewardedVideo(rewardedId, [self](Ads::Service::AdViewResult) {
        if (AdsManager* gate = self.get()) gate->AdShowed();
    });
}

void AdsManager::AdShowed() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    // Taken out first: the resumed requester may open the gate again.
    auto exit = std::exchange(levelChangeComponent, {});
    // std::exchange also empties the fields, so no requester is left over for the next gate.
    auto door = std::exchange(levelChangeDoor, {});
    auto gc = std::exchange(gameController, {});
    // A requester destroyed in the meantime reads as null and the next in line is tried; if none
    // is left, the panel just closes.
    if (Veskal::LevelChanger* e = exit.get())
        e->ToNext(true);
    else if (Veskal::LevelChangerDoor* d = door.get())
        d->Teleport(true);
    else if (Veskal::GameController* g = gc.get())
        g->nextLevel(true);
}

} // namespace Porting
