/*
 * Computes an element's rectangle from its parent's and keeps the object's Transform in step with
 * it. Sizes are worked out on demand up the parent chain, while apply() writes positions down the
 * tree. The setters run apply() both before and after their change, and lastLocal_ holds the
 * position last written, so that moves made by other code can be told apart. The screen tests go
 * through the same Transform, so they see the placement of the last apply().
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

ENGINE_REGISTER(RectTransform)

void RectTransform::awake() { apply(); }

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    Vector2 s = sizeDelta;
    if (RectTransform* p = parentRect()) {
        const Rect pr = p->rect();
        s.x += pr.width * (anchorMax.x - anchorMin.x);
        s.y += pr.height * (anchorMax.y - anchorMin.y);
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::apply() {
    Transform& t = transform();
    if (RectTransform* p = parentRect()) {
        Vector3 local = t.localPosition();
        // Any difference from the last written position is a move by other code. Before the first
        // placement there is nothing to compare with, so placed_ keeps the Transform's initial
        // position out of anchoredPosition.
        if (placed_ && (local.x != lastLocal_.x || local.y != lastLocal_.y)) {
            anchoredPosition += Vector2(local.x - lastLocal_.x, local.y - lastLocal_.y);
        }
        const Rect pr = p->rect();
        const Vector2 lo{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
        const Vector2 hi{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
        // The anchor point lies between the two anchors at the pivot's fraction. For a parent
        // spanning -100 to 100 with anchors 0.25 and 0.75, lo is -50 and hi is 50; a pivot of 0
        // gives -50, and an anchoredPosition of 10 places the element at -40.
        const Vector2 anchor{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
        const Vector3 wanted{anchor.x + anchoredPosition.x, anchor.y + anchoredPosition.y, local.z};
        if (!(wanted == local)) t.setLocalPosition(wanted);
        lastLocal_ = wanted;
        placed_ = true;
    }
    for (Transform* child : t.children())
        if (auto* r = child->gameObject().getComponent<RectTransform>()) r->apply();
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    // Takes in a pending outside move first; otherwise the second apply() would add that move on
    // top of p.
    apply();
    anchoredPosition = p;
    apply();
}
void RectTransform::setSizeDelta(Vector2 s) {
    apply();
    sizeDelta = s;
    apply();
}
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    apply();
    anchorMin = min;
    anchorMax = max;
    apply();
}
void RectTransform::setPivot(Vector2 p) {
    apply();
    pivot = p;
    apply();
}
void RectTransform::stretch() {
    apply();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    apply();
}

std::array<Vector2, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {Vector2(t.transformPoint({r.x, r.y, 0})), Vector2(t.transformPoint({r.x, r.y + r.height, 0})),
            Vector2(t.transformPoint({r.x + r.width, r.y + r.height, 0})),
            Vector2(t.transformPoint({r.x + r.width, r.y, 0}))};
}

bool RectTransform::screenPointToLocal(Vector2 screen, Vector2& local) const {
    if (!gameObject().getComponentInParent<Canvas>(true)) return false;
    const Vector3 s = transform().lossyScale();
    // A zero scale on either axis cannot be inverted, so no local point exists.
    if (s.x == 0 || s.y == 0) return false;
    // Overlay canvases put world space on screen pixels, so the screen point is the world point.
    local = Vector2(transform().inverseTransformPoint({screen.x, screen.y, 0}));
    return true;
}

bool RectTransform::containsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return screenPointToLocal(screen, local) && rect().contains(local);
}

RectTransform& rectTransformOf(GameObject& object) {
    if (auto* r = object.getComponent<RectTransform>()) return *r;
    return object.addComponent<RectTransform>();
}

} // namespace engine::ui
