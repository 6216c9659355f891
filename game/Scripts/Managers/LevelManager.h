#pragma once
// Small menu entry point of a scene: back to the main menu.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class LevelManager : public engine::Component {
    ENGINE_COMPONENT(LevelManager, engine::Component)

    // Asks the game controller of the "Engine" object for the scene "Menu".
    void Menu();
    void Die() {}
    void dbg_load(bool /*load*/) {}
    void Loading() {}
    void Exit() {}
    void EndScene() {}
};

} // namespace Veskal
