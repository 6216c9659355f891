#include "engine/ui/Button.h"

namespace engine::ui {

ENGINE_REGISTER(Button)

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

void Button::onPointerClicked(PointerEvent& e) {
    if (e.button == 0) press();
}

void Button::onSubmit(BaseEvent&) { press(); }

} // namespace engine::ui
