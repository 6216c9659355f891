/*
 * Finds the object tagged "LevelController" and calls Init(false) on its controller; without such
 * an object or component nothing happens.
 */
#include "game/Scripts/Other/CharStarter.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/LevelController.h"

namespace Veskal {

ENGINE_REGISTER(CharStarter)

void CharStarter::start() {
    engine::GameObject* g = engine::findWithTag("LevelController");
    if (LevelController* lc = g ? g->getComponent<LevelController>() : nullptr) lc->Init(false);
}

} // namespace Veskal
