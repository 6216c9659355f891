#include "game/Scripts/Player/PlayerController.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/CollectableManager.h"

namespace Veskal {

ENGINE_REGISTER(PlayerController)

void PlayerController::awake() {
    if (!collectableManager) collectableManager = getComponentInChildren<CollectableManager>(true);
}

void PlayerController::SetSlave(engine::Transform* targ) {
    framewithoutslave = false;
    freeWill = false;
    slavetarget = targ;
    if (!gameManager) gameManager = engine::findObjectOfType<GameManager>();
    if (GameManager* gm = gameManager.get()) gm->SetLampState(false);
}

void PlayerController::SetFree() {
    freeWill = true;
    slavetarget = nullptr;
}

CamManager* PlayerController::Cam() const { return camManager.get(); }

engine::Vector3 PlayerController::Position() const { return transform().position(); }

void PlayerController::SetDir(Direction dir) { currentDir = dir; }

void PlayerController::ShiftPosition(engine::Vector3 delta) {
    transform().setPosition(transform().position() + delta);
}

void PlayerController::SetPosition(engine::Vector3 position) { transform().setPosition(position); }

void PlayerController::PerformAction(const std::string&, std::function<void()> onCompletion) {
    if (onCompletion) onCompletion();
}

void PlayerController::PerformActionOnTarget(const std::string&, engine::GameObject*,
                                             std::function<void()> onCompletion) {
    if (onCompletion) onCompletion();
}

} // namespace Veskal
