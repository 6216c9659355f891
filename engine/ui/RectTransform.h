#pragma once
// The rectangle of a UI element inside its parent's: anchors, pivot, anchored position and size.
// It places the object's Transform (local position = anchor point + anchored position), so the world
// position of an element under an overlay canvas is its pivot in screen pixels. A move of the
// Transform by other code is taken back into the anchored position.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <array>

namespace engine::ui {

// A rectangle in some local space: its lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
    ENGINE_FIELDS(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor point, in the parent's units.
    Vector2 anchoredPosition;
    // The size beyond the anchors' span (the whole size when both anchors meet).
    Vector2 sizeDelta{100, 100};

    void awake() override;

    // The rectangle in this element's own space (the pivot at the origin).
    Rect rect() const;
    Vector2 size() const { return {rect().width, rect().height}; }
    // The element's rect transform parent, or null.
    RectTransform* parentRect() const;

    // Setters that re-place this element and the elements below it.
    void setAnchoredPosition(Vector2 p);
    void setSizeDelta(Vector2 s);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 p);
    // Stretches over the parent: anchors (0, 0) to (1, 1) with no size change of its own.
    void stretch();

    // Places this element's Transform from its values, then every rect transform below it.
    void apply();

    // The four corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> worldCorners() const;
    // Converts a screen point into this element's local point; false when the element is under no
    // canvas or is scaled to nothing (then `local` is unchanged).
    bool screenPointToLocal(Vector2 screen, Vector2& local) const;
    // Whether a screen point lies inside the rectangle.
    bool containsScreenPoint(Vector2 screen) const;

private:
    Vector3 lastLocal_;
    bool placed_ = false;
};

// The rect transform of an object, added when it has none.
RectTransform& rectTransformOf(GameObject& object);

} // namespace engine::ui
