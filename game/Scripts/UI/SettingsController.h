#pragma once
// The settings panel of the main menu: volume (with a preview sound while the slider is held), the
// three languages and gamepad use. It opens with the stored choices and the slider at 1; Done, the
// menu's cancel button, and the controls and screen pages apply them and close the panel (which saves).

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace engine::ui {
class Button;
class Dropdown;
class Slider;
class Toggle;
} // namespace engine::ui

namespace Veskal {

class MenuManager;
class Settings;

class SettingsController : public engine::Component {
    ENGINE_COMPONENT(SettingsController, engine::Component)

    engine::Ref<engine::ui::Slider> slider;
    // Made interactable while the slider is held.
    engine::Ref<engine::ui::Button> button;
    AudioEvent sound_reference;
    engine::Ref<MenuManager> menu_manager;
    engine::Ref<engine::ui::Dropdown> voice, subs, menu;
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<Settings> sets;
    ENGINE_FIELDS(slider, button, sound_reference, menu_manager, voice, subs, menu, toggle)

    void awake() override;
    void onEnable() override;
    void update() override;

    void SliderHeld();
    void SliderReleased();
    void Done();
    void open_controls();
    void open_screen();
    void updt();

private:
    void apply();
};

} // namespace Veskal
