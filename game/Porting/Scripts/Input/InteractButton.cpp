/*
 * Turns a press into a one-frame interact request, and swaps the picture on the button's own
 * object on demand.
 */
#include "game/Porting/Scripts/Input/InteractButton.h"

#include "engine/ui/Graphic.h"
#include "game/Scripts/Managers/InputManager.h"

namespace Porting {

ENGINE_REGISTER(InteractButton)

void InteractButton::onPointerDown(engine::ui::PointerEvent&) {
    // The member pointer names the flag to raise; without an input manager the press is dropped.
    if (Veskal::InputManager* input = Input()) input->TapThisFrame(&Veskal::InputManager::isInteracting);
}

void InteractButton::TurnImg(bool normal) {
    if (engine::ui::Image* img = getComponent<engine::ui::Image>())
        img->sprite = normal ? normalImg : gameImg;
}

} // namespace Porting
