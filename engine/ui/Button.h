#pragma once
// A button: clicked by the pointer or submitted from the keyboard or gamepad while selected.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    ENGINE_COMPONENT(Button, Selectable)
    ENGINE_FIELDS(onClick)

    UiEvent<> onClick;

    // Runs onClick when the button is interactable.
    void press();

    void onPointerClicked(PointerEvent& e) override;
    void onSubmit(BaseEvent& e) override;
};

} // namespace engine::ui
