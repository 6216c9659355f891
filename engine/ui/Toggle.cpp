/*
 * Clicks and submits go through setIsOn, which updates the graphic and the state before
 * onValueChanged runs.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

ENGINE_REGISTER(Toggle)

void Toggle::awake() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::setIsOn(bool value, bool notify) {
    // Precedes the equality test, so setting an unchanged value still resyncs the graphic.
    if (Graphic* g = graphic.get()) g->setEnabled(value);
    if (value == isOn) return;
    isOn = value;
    if (notify) onValueChanged.invoke(value);
}

void Toggle::onPointerClicked(PointerEvent& e) {
    if (e.button == 0 && isInteractable()) setIsOn(!isOn);
}

void Toggle::onSubmit(BaseEvent&) {
    if (isInteractable()) setIsOn(!isOn);
}

} // namespace engine::ui
