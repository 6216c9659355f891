/*
 * Creation, disabling and pointer enter or exit all set the label colour through paint, which does
 * nothing when awake found no label among the children.
 */
#include "game/Scripts/LocalScripts/Menu/ButtonFade.h"

#include "engine/core/GameObject.h"

namespace Veskal {

ENGINE_REGISTER(ButtonFade)

void ButtonFade::awake() {
    text = getComponentInChildren<engine::ui::Text>(true);
    paint(normalColor);
}

void ButtonFade::onDisable() { paint(normalColor); }

void ButtonFade::onPointerEnter(engine::ui::PointerEvent&) { paint(highlightedColor); }

void ButtonFade::onPointerExit(engine::ui::PointerEvent&) { paint(normalColor); }

void ButtonFade::paint(engine::Color c) {
    if (engine::ui::Text* t = text.get()) t->color = c;
}

} // namespace Veskal
