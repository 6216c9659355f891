#pragma once
// The first-start prompt of the main menu: volume on or off, the three languages and gamepad use.
// Done applies the choices to the settings without writing the file; the menu's closing call does.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>

namespace engine::ui {
class Button;
class Dropdown;
class Slider;
} // namespace engine::ui

namespace Veskal {

class MenuManager;
class Settings;

class SoundPromptController : public engine::Component {
    ENGINE_COMPONENT(SoundPromptController, engine::Component)

    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::Button> button;
    AudioEvent sound_reference;
    engine::Ref<MenuManager> menu_manager;
    engine::Ref<engine::ui::Dropdown> voice, subs, menu;
    // Option 1 means on.
    engine::Ref<engine::ui::Dropdown> gamepad;
    engine::Ref<Settings> sets;
    ENGINE_FIELDS(slider, button, sound_reference, menu_manager, voice, subs, menu, gamepad)

    void onEnable() override;

    void SetSoundOff();
    void SetSoundOn();
    void SetLangs(const std::string& voices, const std::string& subsss, const std::string& menus);
    void Done();
    void updt();

    // The languages the three drop-downs show, through the label setters (a missing list is skipped).
    static void applyLabels(Settings& settings, engine::ui::Dropdown* voice, engine::ui::Dropdown* subs,
                            engine::ui::Dropdown* menu);
    // Selects the slider 0.01 s of game time later, so navigation starts there when a page opens.
    static void selectLater(engine::Component& owner, const engine::Ref<engine::ui::Slider>& slider);
};

} // namespace Veskal
