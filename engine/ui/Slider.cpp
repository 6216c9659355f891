/*
 * Turns pointer positions and directional moves into a value within a range and shows that value
 * by moving the anchors of a fill and a handle. Input ends in setValue, which limits the value,
 * updates the visuals and then notifies. Presses and releases first run the Selectable handlers,
 * so selection and tint work as on other controls.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine::ui {

ENGINE_REGISTER(Slider)

void Slider::awake() {
    // Brings the starting value into range without running onValueChanged.
    setValue(value, false);
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return math::inverseLerp(minValue, maxValue, value);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * math::clamp01(t)); }

void Slider::setValue(float v, bool notify) {
    // The limits may be given in either order, but clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = math::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value) {
        // The visuals are refreshed even for an unchanged value, since the limits or the direction
        // may have changed.
        updateVisuals();
        return;
    }
    value = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(v);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At t = 0.3 a reversed horizontal fill spans 0.7 to 1, and a normal one 0 to 0.3.
        if (reversed())
            (axis == 0 ? lo.x : lo.y) = 1 - t;
        else
            (axis == 0 ? hi.x : hi.y) = t;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at this point along the slider's axis, so the handle's length there is
        // its own sizeDelta; across the axis it follows the track.
        const float at = reversed() ? 1 - t : t;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(Vector2 screen) {
    // The handle slides inside its parent; without a handle the slider's own rectangle is the track.
    RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track) track = &rectTransformOf(gameObject());
    Vector2 local;
    if (!track->screenPointToLocal(screen, local)) return;
    const Rect r = track->rect();
    // On a track 200 wide with its pivot in the middle, r.x is -100, so a local x of -50 gives t =
    // 0.25, or 0.75 when reversed. Points past the ends are clamped by setNormalizedValue.
    float t = horizontal() ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                           : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (reversed()) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEvent& e) {
    Selectable::onPointerDown(e);
    // The base handler's early return does not end this one, so the test is repeated. The value is
    // set before onPointerPressed runs, so listeners see the new one.
    if (e.button != 0 || !isInteractable()) return;
    setFromPointer(e.position);
    onPointerPressed.invoke();
}

void Slider::onPointerUp(PointerEvent& e) {
    Selectable::onPointerUp(e);
    if (e.button != 0 || !isInteractable()) return;
    onPointerReleased.invoke();
}

void Slider::onDrag(PointerEvent& e) {
    if (e.button == 0 && isInteractable()) setFromPointer(e.position);
}

void Slider::onMove(AxisEvent& e) {
    if (!isInteractable()) {
        Selectable::onMove(e);
        return;
    }
    // Whole numbers need a step of 1: a tenth of a range from 0 to 3 is 0.3, which would round
    // back to the old value.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    const bool along = horizontal() ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                                    : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
    if (!along) {
        Selectable::onMove(e);
        return;
    }
    const bool increase = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
    // On a reversed slider, Right lowers the value, so the handle still moves right. The event
    // counts as used even at the end of the range, so the selection does not jump away.
    setValue(value + ((increase != reversed()) ? step : -step));
    e.used = true;
}

} // namespace engine::ui
