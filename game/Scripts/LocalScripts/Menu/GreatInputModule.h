#pragma once
// The menu's input module: the standard module (pointers, navigation with repeat, submit and cancel),
// switched to the menu's own axes, whose gamepad bindings have a wider dead zone and include the d-pad.

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace Veskal {

class GreatInputModule : public engine::ui::StandaloneInputModule {
    ENGINE_COMPONENT(GreatInputModule, engine::ui::StandaloneInputModule)

    // Takes "MenuHorizontal" and "MenuVertical" before the module first decides to run.
    bool shouldActivateModule() override;
};

} // namespace Veskal
