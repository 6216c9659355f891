/*
 * Copies what the prompt's widgets show into the Settings object that onEnable looks up. Until
 * onEnable has found one, the other handlers do nothing. Done takes over the languages, volume and
 * gamepad choice together, while updt passes on the menu language alone. applyLabels and
 * selectLater are static and work only on their arguments, so they need no prompt to run.
 */
#include "game/Scripts/UI/SoundPromptController.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Other/Coroutines.h"

namespace Veskal {

ENGINE_REGISTER(SoundPromptController)
ENGINE_METHODS(SoundPromptController, SetSoundOff, SetSoundOn, Done, updt)

void SoundPromptController::applyLabels(Settings& settings, engine::ui::Dropdown* voice,
                                        engine::ui::Dropdown* subs, engine::ui::Dropdown* menu) {
    if (voice) settings.SetLanguage(std::string_view(voice->shownLabel()));
    if (subs) settings.SetSubLanguage(std::string_view(subs->shownLabel()));
    if (menu) settings.SetMenuLanguage(std::string_view(menu->shownLabel()));
}

void SoundPromptController::selectLater(engine::Component& owner,
                                        const engine::Ref<engine::ui::Slider>& slider) {
    // The callback keeps its own copy of the reference and asks it again after the delay, so a
    // slider that is gone by then is skipped.
    Coroutines::DoAfterTime(&owner, 0.01f, [slider] {
        if (engine::ui::Slider* s = slider.get()) s->select();
    });
}

void SoundPromptController::onEnable() {
    sets = engine::findObjectOfType<Settings>();
    if (engine::ui::Button* b = button.get()) b->setInteractable(true);
    selectLater(*this, slider);
}

void SoundPromptController::SetSoundOff() {
    if (Settings* s = sets.get()) s->volume = 0;
}

void SoundPromptController::SetSoundOn() {
    if (Settings* s = sets.get()) s->volume = 1;
}

void SoundPromptController::SetLangs(const std::string& voices, const std::string& subsss,
                                     const std::string& menus) {
    Settings* s = sets.get();
    if (!s) return;
    s->SetLanguage(std::string_view(voices));
    s->SetSubLanguage(std::string_view(subsss));
    s->SetMenuLanguage(std::string_view(menus));
}

void SoundPromptController::Done() {
    Settings* s = sets.get();
    if (!s) return;
    applyLabels(*s, voice.get(), subs.get(), menu.get());
    // This replaces the 0 or 1 that SetSoundOff or SetSoundOn may have stored. Without a slider
    // that value stays.
    if (const engine::ui::Slider* sl = slider.get()) s->volume = sl->value;
    if (const engine::ui::Dropdown* g = gamepad.get()) s->gamepad = g->value == 1;
}

void SoundPromptController::updt() {
    // The two null lists make applyLabels leave the voice and subtitle languages as they are.
    if (Settings* s = sets.get()) applyLabels(*s, nullptr, nullptr, menu.get());
}

} // namespace Veskal
