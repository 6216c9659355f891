/*
 * Mirrors the pressed state of the button into the input manager's isJumping.
 */
#include "game/Porting/Scripts/Input/JumpButton.h"

#include "game/Scripts/Managers/InputManager.h"

namespace Porting {

ENGINE_REGISTER(JumpButton)

void JumpButton::onPointerDown(engine::ui::PointerEvent&) { Hold(true); }

void JumpButton::onPointerUp(engine::ui::PointerEvent&) { Hold(false); }

void JumpButton::onDisable() { Hold(false); }

// Press, release and disable all end here, so a release followed by a disable just stores false
// twice.
void JumpButton::Hold(bool held) {
    if (Veskal::InputManager* input = Input()) input->isJumping = held;
}

} // namespace Porting
