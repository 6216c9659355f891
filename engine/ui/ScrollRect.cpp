#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

ENGINE_REGISTER(ScrollRect)

Vector2 ScrollRect::contentPosition() const { return content ? content->anchoredPosition : Vector2{}; }

void ScrollRect::setContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c || c->anchoredPosition == position) return;
    c->setAnchoredPosition(position);
    onValueChanged.invoke(position);
}

void ScrollRect::moveBy(Vector2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    // The content moves in its parent's units, which are screen pixels over the parent's scale.
    const Transform* parent = c->transform().parent();
    const Vector3 s = parent ? parent->lossyScale() : Vector3::one();
    Vector2 d{s.x != 0 ? screenDelta.x / s.x : 0, s.y != 0 ? screenDelta.y / s.y : 0};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    setContentPosition(c->anchoredPosition + d);
}

void ScrollRect::onBeginDrag(PointerEvent&) {}
void ScrollRect::onDrag(PointerEvent& e) {
    if (e.button == 0) moveBy(e.delta);
}
void ScrollRect::onEndDrag(PointerEvent&) {}
void ScrollRect::onScroll(PointerEvent& e) {
    // Wheel up shows what lies above, so the content moves down.
    moveBy(Vector2{e.scrollDelta.x, -e.scrollDelta.y} * (scrollSensitivity * 20));
}

} // namespace engine::ui
