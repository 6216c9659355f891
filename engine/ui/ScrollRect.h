#pragma once
// A scroll view: its content moves inside the viewport by pointer drag and by the mouse wheel; the
// content position is the content's anchored position. The content shows only inside the viewport:
// what lies outside is neither drawn nor hit by pointers (see clipRectOf).

#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

#include <optional>

namespace engine::ui {

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    ENGINE_COMPONENT(ScrollRect, Component)
    ENGINE_FIELDS(content, viewport, horizontal, vertical, movementType, scrollSensitivity, onValueChanged)

    // Unrestricted lets the content go anywhere; Clamped keeps it over the viewport (a content smaller
    // than the viewport stays at its top left).
    enum Movement { Unrestricted = 0, Clamped = 1 };

    Ref<RectTransform> content;
    // The rectangle the content shows in; its own object's when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    int movementType = Unrestricted;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;

    Vector2 contentPosition() const;
    // Moves the content (within the viewport when clamped); onValueChanged runs when it moved.
    void setContentPosition(Vector2 position);
    // Moves the content the least that shows all of `target` (a rect below the content) in the viewport.
    void scrollToShow(const RectTransform& target);
    // The viewport's rectangle on screen (its bounding box).
    Rect viewRect() const;

    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEndDrag(PointerEvent& e) override;
    void onScroll(PointerEvent& e) override;

private:
    // A move on screen in the content's anchored-position units.
    Vector2 toContentUnits(Vector2 screenDelta) const;
    void moveBy(Vector2 screenDelta);
};

// The screen bounding box of a rect transform's corners.
Rect screenBounds(const RectTransform& r);
// Where the scroll views above `t` let it show on screen: their viewports intersected; nullopt when `t`
// lies in no enabled scroll view's content.
std::optional<Rect> clipRectOf(const Transform& t);

} // namespace engine::ui
