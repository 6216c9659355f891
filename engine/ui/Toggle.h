#pragma once
// An on/off switch: a click or submit flips it; its check graphic is shown while it is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
    ENGINE_COMPONENT(Toggle, Selectable)
    ENGINE_FIELDS(isOn, graphic, onValueChanged)

    bool isOn = true;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    // Sets the state; onValueChanged runs when it changes and `notify` is set.
    void setIsOn(bool value, bool notify = true);

    void awake() override;
    void onPointerClicked(PointerEvent& e) override;
    void onSubmit(BaseEvent& e) override;
};

} // namespace engine::ui
