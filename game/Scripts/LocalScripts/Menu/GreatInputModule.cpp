#include "game/Scripts/LocalScripts/Menu/GreatInputModule.h"

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Veskal {

ENGINE_REGISTER(GreatInputModule)

using engine::input::Input;

namespace {
bool onScreen(const engine::GameObject* g) { return g && g->alive() && g->activeInHierarchy(); }
} // namespace

bool GreatInputModule::shouldActivateModule() {
    horizontalAxis = "MenuHorizontal";
    verticalAxis = "MenuVertical";
    return StandaloneInputModule::shouldActivateModule();
}

void GreatInputModule::process() {
    engine::ui::EventSystem* es = eventSystem();
    const bool lost = es && !onScreen(es->selected());
    // The standard step runs first, so the input that finds no selection is spent on nothing: the
    // repeat of a held direction counts from it and the first entry is not moved past at once.
    StandaloneInputModule::process();
    if (!lost || !es->sendNavigationEvents || onScreen(es->selected())) return;
    // Only a move: submit shares keys with play ("Space" also jumps and pauses the story video), and
    // with nothing selected it must press nothing, now or at the next press.
    if (Input::getAxisRaw(horizontalAxis) == 0 && Input::getAxisRaw(verticalAxis) == 0) return;
    if (engine::ui::Selectable* first = firstShownEntry()) es->setSelected(&first->gameObject());
}

engine::ui::Selectable* GreatInputModule::firstShownEntry() {
    engine::ui::Selectable* best = nullptr;
    engine::Vector2 bestAt;
    for (engine::ui::Selectable* s : engine::findObjectsOfType<engine::ui::Selectable>()) {
        if (!s->isInteractable() || s->navigationMode == engine::ui::Selectable::None) continue;
        const auto c = engine::ui::rectTransformOf(s->gameObject()).worldCorners();
        const engine::Vector2 at = (c[0] + c[2]) * 0.5f;
        if (!best || at.y > bestAt.y || (at.y == bestAt.y && at.x < bestAt.x)) {
            best = s;
            bestAt = at;
        }
    }
    return best;
}

} // namespace Veskal
