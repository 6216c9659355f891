#pragma once
// A menu button's label colour: highlighted while the pointer is over the button, normal otherwise and
// whenever the button is hidden, so a page shown again never starts with a stale highlight.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"

namespace Veskal {

class ButtonFade : public engine::Component,
                   public engine::ui::PointerEnterHandler,
                   public engine::ui::PointerExitHandler {
    ENGINE_COMPONENT(ButtonFade, engine::Component)

    engine::Color normalColor = engine::Color::white();
    engine::Color highlightedColor{1, 0.82f, 0.45f, 1};
    // The label among the children, found at creation.
    engine::Ref<engine::ui::Text> text;
    ENGINE_FIELDS(normalColor, highlightedColor)

    void awake() override;
    void onDisable() override;
    void onPointerEnter(engine::ui::PointerEvent& e) override;
    void onPointerExit(engine::ui::PointerEvent& e) override;

private:
    void paint(engine::Color c);
};

} // namespace Veskal
