#pragma once
// Holds the game manager's pressedSkipButton while pressed; the dialogue skip reads it.

#include "game/Porting/Scripts/Input/TouchButton.h"

namespace Porting {

class SkipButtonPressed : public TouchButton {
    ENGINE_COMPONENT(SkipButtonPressed, TouchButton)

    void onPointerDown(engine::ui::PointerEvent& e) override;
    void onPointerUp(engine::ui::PointerEvent& e) override;
    void onDisable() override;

private:
    void Hold(bool held);
};

} // namespace Porting
