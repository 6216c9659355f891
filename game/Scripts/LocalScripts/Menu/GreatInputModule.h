#pragma once
// The menu's input module: the standard module (pointers, navigation with repeat, submit and cancel),
// switched to the menu's own axes, whose gamepad bindings have a wider dead zone and include the d-pad.
// A page that was just shown, or one whose selected entry was hidden, leaves no selection on screen;
// the next move then selects the page's first entry, so keys and gamepads are never left
// without a starting point (a pointer press on nothing still clears the selection as usual).

#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
class Selectable;
}

namespace Veskal {

class GreatInputModule : public engine::ui::StandaloneInputModule {
    ENGINE_COMPONENT(GreatInputModule, engine::ui::StandaloneInputModule)

    // Takes "MenuHorizontal" and "MenuVertical" before the module first decides to run.
    bool shouldActivateModule() override;
    void process() override;

    // The shown, interactable entry highest on screen (the leftmost of its row), or null.
    static engine::ui::Selectable* firstShownEntry();
};

} // namespace Veskal
