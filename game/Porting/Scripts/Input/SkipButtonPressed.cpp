/*
 * Mirrors the pressed state of the button into the game manager's pressedSkipButton.
 */
#include "game/Porting/Scripts/Input/SkipButtonPressed.h"

#include "game/Scripts/Managers/GameManager.h"

namespace Porting {

ENGINE_REGISTER(SkipButtonPressed)

void SkipButtonPressed::onPointerDown(engine::ui::PointerEvent&) { Hold(true); }

void SkipButtonPressed::onPointerUp(engine::ui::PointerEvent&) { Hold(false); }

void SkipButtonPressed::onDisable() { Hold(false); }

// The flag is a level, not a one-frame tap: it stays true until a release or a disable stores
// false.
void SkipButtonPressed::Hold(bool held) {
    if (Veskal::GameManager* gm = Manager()) gm->pressedSkipButton = held;
}

} // namespace Porting
