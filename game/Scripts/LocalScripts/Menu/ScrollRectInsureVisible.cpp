#include "game/Scripts/LocalScripts/Menu/ScrollRectInsureVisible.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Veskal {

ENGINE_REGISTER(ScrollRectInsureVisible)

namespace {
// How far below the top edge, in view units, an entry's centre must lie to count as fully shown.
constexpr float kTopMargin = 14;
} // namespace

void ScrollRectInsureVisible::update() {
    if (!rect) rect = getComponent<engine::ui::ScrollRect>();
    if (!scrollRectTransform) scrollRectTransform = getComponent<engine::ui::RectTransform>();
    if (!contentPanel)
        if (engine::ui::ScrollRect* r = rect.get()) contentPanel = r->content;
    engine::ui::RectTransform* view = scrollRectTransform.get();
    engine::ui::RectTransform* content = contentPanel.get();
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (!view || !content || !es) return;

    engine::GameObject* selected = es->selected();
    if (!selected || selected->transform().parent() != &content->transform() || lastSelected == selected)
        return;
    selectedRectTransform = &engine::ui::rectTransformOf(*selected);
    const engine::ui::RectTransform& item = *selectedRectTransform;

    const float scale = view->transform().lossyScale().y;
    const float viewHeight = view->rect().height;
    const float itemY = item.transform().localPosition().y;
    const float itemHeight = item.rect().height;
    const float d = view->transform().position().y - item.transform().position().y;
    // Through the scroll view when it moves this content, so its listeners hear of the move.
    const auto moveContentTo = [&](float y) {
        const engine::Vector2 at{content->anchoredPosition.x, y};
        engine::ui::ScrollRect* r = rect.get();
        if (r && r->content == content)
            r->setContentPosition(at);
        else
            content->setAnchoredPosition(at);
    };
    if (d > viewHeight * scale)
        moveContentTo(-viewHeight - itemY + itemHeight / 2);
    else if (d < kTopMargin * scale)
        moveContentTo(-itemHeight / 2 - itemY);
    lastSelected = selected;
}

} // namespace Veskal
