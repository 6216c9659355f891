#pragma once
// A menu button's sounds: the select sound when the pointer enters it or the keys select it, the click
// sound when it is clicked or submitted; each at the settings volume, and never restarted while it
// still plays, so a pointer moving back and forth over a button does not stutter.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class Settings;

class SelectionSound : public engine::Component,
                       public engine::ui::PointerEnterHandler,
                       public engine::ui::SelectHandler,
                       public engine::ui::PointerClickHandler,
                       public engine::ui::SubmitHandler {
    ENGINE_COMPONENT(SelectionSound, engine::Component)

    AudioEvent Instance{"event:/SFX/UI/UI_Select"};
    AudioEvent Clickstance{"event:/SFX/UI/UI_Click"};
    // Found by the first button that starts and shared by all of them.
    static engine::Ref<Settings> sets;
    ENGINE_FIELDS(Instance, Clickstance)

    void awake() override;
    void start() override;
    void onPointerEnter(engine::ui::PointerEvent& e) override;
    void onSelect(engine::ui::BaseEvent& e) override;
    void onPointerClicked(engine::ui::PointerEvent& e) override;
    void onSubmit(engine::ui::BaseEvent& e) override;

private:
    static void sound(AudioEvent& ev);
};

} // namespace Veskal
