#pragma once
// Holds the jump flag of the input manager while pressed.

#include "game/Porting/Scripts/Input/TouchButton.h"

namespace Porting {

class JumpButton : public TouchButton {
    ENGINE_COMPONENT(JumpButton, TouchButton)

    void onPointerDown(engine::ui::PointerEvent& e) override;
    void onPointerUp(engine::ui::PointerEvent& e) override;
    void onDisable() override;

private:
    void Hold(bool held);
};

} // namespace Porting
