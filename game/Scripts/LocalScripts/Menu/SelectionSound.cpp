/*
 * Maps four UI events onto two sounds: pointer enter and select share Instance, click and submit
 * share Clickstance. Both are tied to this component in awake and initialised in start, and each
 * play sets the volume again from Settings, so a changed setting applies from the next sound.
 */
#include "game/Scripts/LocalScripts/Menu/SelectionSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"

namespace Veskal {

ENGINE_REGISTER(SelectionSound)

engine::Ref<Settings> SelectionSound::sets;

void SelectionSound::awake() {
    Instance.setOwner(*this);
    Clickstance.setOwner(*this);
}

void SelectionSound::start() {
    if (!sets)
        if (engine::GameObject* e = engine::findWithTag("Engine")) sets = e->getComponent<Settings>();
    Instance.Init();
    Clickstance.Init();
}

void SelectionSound::onPointerEnter(engine::ui::PointerEvent&) { sound(Instance); }

void SelectionSound::onSelect(engine::ui::BaseEvent&) { sound(Instance); }

void SelectionSound::onPointerClicked(engine::ui::PointerEvent&) { sound(Clickstance); }

void SelectionSound::onSubmit(engine::ui::BaseEvent&) { sound(Clickstance); }

void SelectionSound::sound(AudioEvent& ev) {
    // Without a Settings object the event keeps the volume it already has.
    if (const Settings* s = sets.get()) ev.SetVolume(s->Volume());
    ev.PlayWithNoStopping();
}

} // namespace Veskal
