/*
 * Sends clicks of button 0 and submits through press(), and marks the event used only if onClick
 * ran.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

ENGINE_REGISTER(Button)

bool Button::press() {
    if (!isInteractable()) return false;
    showPressed();
    onClick.invoke();
    return true;
}

void Button::onPointerClicked(PointerEvent& e) {
    if (e.button == 0 && press()) e.used = true;
}

void Button::onSubmit(BaseEvent& e) {
    if (press()) e.used = true;
}

} // namespace engine::ui
