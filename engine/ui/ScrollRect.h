#pragma once
// A scroll view: its content moves inside the viewport by pointer drag and by the mouse wheel; the
// content position is the content's anchored position.

#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    ENGINE_COMPONENT(ScrollRect, Component)
    ENGINE_FIELDS(content, viewport, horizontal, vertical, scrollSensitivity, onValueChanged)

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1;
    UiEvent<Vector2> onValueChanged;

    Vector2 contentPosition() const;
    // Moves the content; onValueChanged runs when it moved.
    void setContentPosition(Vector2 position);

    void onBeginDrag(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onEndDrag(PointerEvent& e) override;
    void onScroll(PointerEvent& e) override;

private:
    void moveBy(Vector2 screenDelta);
};

} // namespace engine::ui
