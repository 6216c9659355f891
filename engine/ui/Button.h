#pragma once
// A button: clicked by the pointer or submitted from the keyboard or gamepad while selected. Both go
// through press(), so they check, show and run the same.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    ENGINE_COMPONENT(Button, Selectable)
    ENGINE_FIELDS(onClick)

    UiEvent<> onClick;

    // When the button is interactable: shows the pressed state for a moment and runs onClick; returns
    // whether it did.
    bool press();

    void onPointerClicked(PointerEvent& e) override;
    void onSubmit(BaseEvent& e) override;
};

} // namespace engine::ui
