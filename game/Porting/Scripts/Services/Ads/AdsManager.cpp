#include "game/Porting/Scripts/Services/Ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Special/LevelChanger.h"
#include "game/Scripts/Special/LevelChangerDoor.h"

namespace Ads {

ENGINE_REGISTER(AdsManager)

AdsManager* AdsManager::GateForActiveScene() {
    engine::Scene* active = engine::SceneManager::activeScene();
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
    AdShowed();
}

void AdsManager::OpenShowAdPanel(Veskal::LevelChangerDoor* lc) {
    open();
    levelChangeDoor = lc;
    AdShowed();
}

void AdsManager::OpenShowAdPanel(Veskal::GameController* lc) {
    open();
    gameController = lc;
    engine::Time::setTimeScale(1);
    AdShowed();
}

void AdsManager::AdShowed() {
    if (engine::GameObject* p = panel.get()) p->setActive(false);
    // Taken out first: a requester may open the gate again from its callback.
    auto exit = levelChangeComponent;
    auto door = levelChangeDoor;
    auto gc = gameController;
    levelChangeComponent.reset();
    levelChangeDoor.reset();
    gameController.reset();
    if (exit) exit->ToNext(true);
    if (door) door->Teleport(true);
    if (gc) gc->nextLevel(true);
}

} // namespace Ads
