#pragma once
// A slider: a value in a range set by pointer (press and drag along its rectangle) or by moving while
// selected (a tenth of the range, or 1 for whole numbers); its fill and handle follow the value.

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Slider : public Selectable, public DragHandler {
    ENGINE_COMPONENT(Slider, Selectable)
    ENGINE_FIELDS(minValue, maxValue, wholeNumbers, value, direction, fillRect, handleRect, onValueChanged,
                  onPointerPressed, onPointerReleased)

    enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    int direction = LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;
    UiEvent<> onPointerPressed;
    UiEvent<> onPointerReleased;

    // Sets the value (clamped, rounded for whole numbers); onValueChanged runs when it changes.
    void setValue(float v, bool notify = true);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;
    void onDrag(PointerEvent& e) override;
    void onMove(AxisEvent& e) override;

private:
    void updateVisuals();
    void setFromPointer(Vector2 screen);
    bool horizontal() const { return direction == LeftToRight || direction == RightToLeft; }
    bool reversed() const { return direction == RightToLeft || direction == TopToBottom; }
};

} // namespace engine::ui
