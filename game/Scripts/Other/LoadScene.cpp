/*
 * Starts a routine that requests the load and then checks it once a frame; a null operation ends
 * the routine at once.
 */
#include "game/Scripts/Other/LoadScene.h"

#include "engine/core/SceneManager.h"

namespace Veskal {

ENGINE_REGISTER(LoadScene)

void LoadScene::start() { startRoutine(LoadAsync()); }

engine::Routine LoadScene::LoadAsync() {
    engine::AsyncOperationPtr op = engine::SceneManager::loadSceneAsync(scene);
    if (!op) co_return;
    while (!op->isDone()) co_await engine::wait::nextFrame();
}

} // namespace Veskal
