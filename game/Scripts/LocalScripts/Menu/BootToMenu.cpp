/*
 * Requests the scene once at start, unless a game controller exists with prepare, loading or
 * unloading set; without a controller the load goes ahead.
 */
#include "game/Scripts/LocalScripts/Menu/BootToMenu.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Managers/GameController.h"

namespace Veskal {

ENGINE_REGISTER(BootToMenu)

void BootToMenu::start() {
    const GameController* gc = engine::findObjectOfType<GameController>();
    if (gc && (gc->prepare || gc->loading || gc->unloading)) return;
    engine::SceneManager::loadSceneAsync(scene);
}

} // namespace Veskal
