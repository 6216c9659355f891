/*
 * Connects the settings panel's controls with the Settings object. Enabling the panel loads the
 * settings and shows the languages and the gamepad choice. While it is open, each frame passes the
 * slider's value to the preview sound, the menu manager and Settings. Done and the two buttons
 * that open other panels first run apply, which hands the dropdowns over and copies the volume and
 * gamepad choice.
 */
#include "game/Scripts/UI/SettingsController.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/LocalScripts/Menu/GreatInputModule.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/UI/SoundPromptController.h"

namespace Veskal {

ENGINE_REGISTER(SettingsController)
ENGINE_METHODS(SettingsController, SliderHeld, SliderReleased, Done, open_controls, open_screen, updt)

void SettingsController::awake() {
    sound_reference.setOwner(*this);
    sound_reference.Init();
}

void SettingsController::onEnable() {
    sets = engine::findObjectOfType<Settings>();
    Settings* s = sets.get();
    // Without a Settings object the controls keep whatever they showed before.
    if (!s) return;
    s->LoadGData();
    SoundPromptController::selectLater(*this, slider);
    const int sub = static_cast<int>(s->sub_language);
    const int men = static_cast<int>(s->menu_language);
    if (engine::ui::Dropdown* d = voice.get()) d->setValue(s->language == Lang::ru ? 1 : 0, false);
    // Subtitle numbers 0 to 9 sit one row lower in their list, leaving row 0 for any other value:
    // 3 selects row 4. The menu list has no such shift: 3 selects row 3, and values outside 1 to 9
    // select row 0.
    if (engine::ui::Dropdown* d = subs.get()) d->setValue(sub >= 0 && sub <= 9 ? sub + 1 : 0, false);
    if (engine::ui::Dropdown* d = menu.get()) d->setValue(men >= 1 && men <= 9 ? men : 0, false);
    if (engine::ui::Slider* sl = slider.get()) sl->setValue(1, false);
    if (engine::ui::Toggle* t = toggle.get()) t->setIsOn(s->gamepad, false);
}

void SettingsController::update() {
    const MenuManager* mm = menu_manager.get();
    const GreatInputModule* module = mm ? mm->InModule.get() : nullptr;
    if (module && module->cancelDown()) Done();
    // Checked after the cancel key because Done can close the panel; a closed panel must not go on
    // writing the volume.
    if (!gameObject().activeInHierarchy()) return;
    const engine::ui::Slider* sl = slider.get();
    if (!sl) return;
    sound_reference.SetVolume(sl->value);
    if (MenuManager* m = menu_manager.get()) m->SetVolume(sl->value);
    if (Settings* s = sets.get()) s->volume = sl->value;
}

void SettingsController::SliderHeld() {
    if (!gameObject().activeInHierarchy()) return;
    if (engine::ui::Button* b = button.get()) b->setInteractable(true);
    // Starts the preview only when it is silent, so repeated calls during a drag do not restart
    // it.
    if (!sound_reference.IsPlaying()) sound_reference.Play();
}

void SettingsController::SliderReleased() {
    if (gameObject().activeInHierarchy()) sound_reference.Stop(false);
}

void SettingsController::apply() {
    Settings* s = sets.get();
    if (!s) return;
    SoundPromptController::applyLabels(*s, voice.get(), subs.get(), menu.get());
    // A control that is not set leaves its setting as it was.
    if (const engine::ui::Slider* sl = slider.get()) s->volume = sl->value;
    if (const engine::ui::Toggle* t = toggle.get()) s->gamepad = t->isOn;
}

void SettingsController::Done() {
    apply();
    if (MenuManager* m = menu_manager.get()) m->CloseSettings();
}

void SettingsController::open_controls() {
    apply();
    if (MenuManager* m = menu_manager.get()) m->openControls();
}

void SettingsController::open_screen() {
    apply();
    if (MenuManager* m = menu_manager.get()) m->openScreen();
}

void SettingsController::updt() {
    // Hands over the menu dropdown alone; the voice and subtitle dropdowns are passed on when
    // apply runs.
    if (Settings* s = sets.get()) SoundPromptController::applyLabels(*s, nullptr, nullptr, menu.get());
}

} // namespace Veskal
