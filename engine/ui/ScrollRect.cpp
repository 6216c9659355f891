/*
 * Moves content under a view and works out which part of the screen scroll views leave visible.
 * Drags, wheel steps and scrollToShow hand a move in screen pixels to moveBy, which converts it to
 * content units and drops the locked axes. setContentPosition then clamps, places the content and
 * notifies listeners. Rectangles are compared as bounding boxes on screen, so elements with
 * different parents and scales can be measured against each other.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine::ui {

ENGINE_REGISTER(ScrollRect)

Rect screenBounds(const RectTransform& r) {
    const auto c = r.worldCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Walks up from t, with path holding the transforms already passed. A scroll view clips only when
// its content is among them, so a scroll bar beside the content is not clipped by that view, nor
// is the scroll view's own object.
std::optional<Rect> clipRectOf(const Transform& t) {
    std::optional<Rect> clip;
    std::vector<const Transform*> path;
    for (const Transform* a = &t; a; a = a->parent()) {
        const ScrollRect* s = a->gameObject().getComponent<ScrollRect>();
        if (s && s->isActiveAndEnabled() && s->content &&
            std::find(path.begin(), path.end(), &s->content->transform()) != path.end()) {
            const Rect v = s->viewRect();
            if (!clip) {
                clip = v;
            } else {
                const float x0 = std::max(clip->x, v.x), y0 = std::max(clip->y, v.y);
                const float x1 = std::min(clip->max().x, v.max().x), y1 = std::min(clip->max().y, v.max().y);
                // Views that do not overlap give a size of zero, not a negative one: spans 0 to 50
                // and 80 to 120 give x0 = 80, x1 = 50 and width 0.
                clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
        }
        path.push_back(a);
    }
    return clip;
}

Rect ScrollRect::viewRect() const {
    const RectTransform* v = viewport.get();
    return screenBounds(v ? *v : rectTransformOf(const_cast<GameObject&>(gameObject())));
}

Vector2 ScrollRect::contentPosition() const { return content ? content->anchoredPosition : Vector2{}; }

Vector2 ScrollRect::toContentUnits(Vector2 screenDelta) const {
    // The content moves in its parent's units, which are screen pixels over the parent's scale.
    const Transform* parent = content ? content->transform().parent() : nullptr;
    const Vector3 s = parent ? parent->lossyScale() : Vector3::one();
    // Under a parent scale of 2, a drag of 10 pixels is 5 units. An axis scaled to zero gives no
    // move, which avoids a division by zero.
    return {s.x != 0 ? screenDelta.x / s.x : 0, s.y != 0 ? screenDelta.y / s.y : 0};
}

namespace {
// The move along one axis that keeps [cMin, cMax] over [vMin, vMax]; a shorter span goes to the start
// (the low end) or, with `toHigh`, the high end.
float settle(float cMin, float cMax, float vMin, float vMax, bool toHigh) {
    // With a view from 0 to 100, content from -80 to 70 moves by 30 to close the gap at the high
    // end, and content from 10 to 160 moves by -10. The length test comes first because a shorter
    // span cannot cover both ends.
    if (cMax - cMin <= vMax - vMin) return toHigh ? vMax - cMax : vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}
} // namespace

void ScrollRect::setContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    if (movementType == Clamped) {
        // Where the content would lie on screen at `position`, then the least move back over the view.
        const Vector3 s = c->transform().parent() ? c->transform().parent()->lossyScale() : Vector3::one();
        // The box is measured where the content lies now and shifted by the planned move, so the
        // content is not placed until the final position is known.
        Rect r = screenBounds(*c);
        r.x += (position.x - c->anchoredPosition.x) * s.x;
        r.y += (position.y - c->anchoredPosition.y) * s.y;
        const Rect v = viewRect();
        const Vector2 back = toContentUnits(
            {settle(r.x, r.max().x, v.x, v.max().x, false), settle(r.y, r.max().y, v.y, v.max().y, true)});
        // A locked axis gets no correction, so clamping cannot move it.
        if (horizontal) position.x += back.x;
        if (vertical) position.y += back.y;
    }
    // Stops before the event when clamping has cancelled the whole move, as when dragging on at an
    // end.
    if (c->anchoredPosition == position) return;
    c->setAnchoredPosition(position);
    onValueChanged.invoke(position);
}

void ScrollRect::scrollToShow(const RectTransform& target) {
    if (!content) return;
    const Rect t = screenBounds(target);
    const Rect v = viewRect();
    // For a view from 0 to 100, a target from 90 to 130 gives -30 and ends at 60 to 100. A target
    // already inside gives 0.
    auto into = [](float tMin, float tMax, float vMin, float vMax) {
        if (tMax > vMax) return vMax - tMax;
        if (tMin < vMin) return vMin - tMin;
        return 0.0f;
    };
    moveBy({into(t.x, t.max().x, v.x, v.max().x), into(t.y, t.max().y, v.y, v.max().y)});
}

void ScrollRect::moveBy(Vector2 screenDelta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 d = toContentUnits(screenDelta);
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
