/*
 * Returns to the menu through the GameController on the object tagged "Engine"; if the object or
 * the controller is absent, nothing happens.
 */
#include "game/Scripts/Managers/LevelManager.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/GameController.h"

namespace Veskal {

ENGINE_REGISTER(LevelManager)
ENGINE_METHODS(LevelManager, Menu, Die, Loading, Exit, EndScene)

void LevelManager::Menu() {
    engine::GameObject* e = engine::findWithTag("Engine");
    if (GameController* gc = e ? e->getComponent<GameController>() : nullptr) gc->StartLoading("Menu");
}

} // namespace Veskal
