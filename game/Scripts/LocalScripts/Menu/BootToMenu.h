#pragma once
// The boot scene's way on to the menu: at start it loads `scene` asynchronously (replacing the boot
// scene), unless a change of scene has already been asked of the game controller, so that a game
// started directly from the boot scene (the program's --new-game and --continue) goes straight into
// its level with the frame timing it always had.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class BootToMenu : public engine::Component {
    ENGINE_COMPONENT(BootToMenu, engine::Component)

    std::string scene = "Menu";
    ENGINE_FIELDS(scene)

    void start() override;
};

} // namespace Veskal
