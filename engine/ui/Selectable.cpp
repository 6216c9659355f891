/*
 * Tracks a control's hover, press and selection states, shows them as a tint on its graphic, and
 * finds the next control for directional moves. Event handlers change one state and then call
 * updateTint, which picks the colour from all of them. Selection is asked for through the current
 * event system; selected_ changes only in onSelect and onDeselect. showPressed adds a timed press
 * that is counted apart from the pointer's.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Objects.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER(Selectable)

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled(); }

// Gives up the selection only if the event system still holds this object, so another control's
// selection is left alone. Writing the interactable field directly skips both this and the tint.
void Selectable::setInteractable(bool value) {
    interactable = value;
    if (!value && selected_)
        if (EventSystem* es = EventSystem::current(); es && es->selected() == &gameObject())
            es->setSelected(nullptr);
    updateTint();
}

void Selectable::select() {
    if (EventSystem* es = EventSystem::current()) es->setSelected(&gameObject());
}

Vector2 Selectable::worldCenter() const {
    const auto c = rectTransformOf(gameObject()).worldCorners();
    return (c[0] + c[2]) * 0.5f;
}

Selectable* Selectable::findSelectable(Vector2 direction) const {
    const Vector2 dir = direction.normalized();
    const Vector2 from = worldCenter();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : findObjectsOfType<Selectable>()) {
        if (s == this || !s->isInteractable() || s->navigationMode == None) continue;
        const Vector2 offset = s->worldCenter() - from;
        const float dot = Vector2::dot(dir, offset);
        // Skips what lies behind or exactly sideways. It also skips a control with the same
        // centre, whose squared distance of 0 would otherwise divide the score.
        if (dot <= 0) continue;
        // Nearer and straighter ahead wins: the projection over the squared distance.
        const float score = dot / offset.sqrMagnitude();
        // Looking right, an offset of (10, 0) scores 10 / 100 = 0.1, while (20, 0) and (10, 10)
        // both score 0.05. On a tie the one found first stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::findSelectableOnLeft() const {
    if (navigationMode == Explicit) return selectOnLeft.get();
    if (navigationMode == Horizontal || navigationMode == Automatic) return findSelectable(Vector2::left());
    return nullptr;
}
Selectable* Selectable::findSelectableOnRight() const {
    if (navigationMode == Explicit) return selectOnRight.get();
    if (navigationMode == Horizontal || navigationMode == Automatic) return findSelectable(Vector2::right());
    return nullptr;
}
Selectable* Selectable::findSelectableOnUp() const {
    if (navigationMode == Explicit) return selectOnUp.get();
    if (navigationMode == Vertical || navigationMode == Automatic) return findSelectable(Vector2::up());
    return nullptr;
}
Selectable* Selectable::findSelectableOnDown() const {
    if (navigationMode == Explicit) return selectOnDown.get();
    if (navigationMode == Vertical || navigationMode == Automatic) return findSelectable(Vector2::down());
    return nullptr;
}

void Selectable::onMove(AxisEvent& e) {
    Selectable* next = nullptr;
    switch (e.moveDir) {
    case MoveDirection::Left: next = findSelectableOnLeft(); break;
    case MoveDirection::Right: next = findSelectableOnRight(); break;
    case MoveDirection::Up: next = findSelectableOnUp(); break;
    case MoveDirection::Down: next = findSelectableOnDown(); break;
    case MoveDirection::None: break;
    }
    // A neighbour from the explicit references has not passed findSelectable's filter, so it may
    // be inactive. The event is marked used only when the selection is really handed on.
    if (next && next->isActiveAndEnabled()) {
        e.used = true;
        next->select();
    }
}

void Selectable::onPointerEnter(PointerEvent&) {
    hovered_ = true;
    updateTint();
}
void Selectable::onPointerExit(PointerEvent&) {
    hovered_ = false;
    updateTint();
}
void Selectable::onPointerDown(PointerEvent& e) {
    if (e.button != 0 || !isInteractable()) return;
    if (navigationMode != None) select();
    pressed_ = true;
    updateTint();
}
void Selectable::onPointerUp(PointerEvent& e) {
    // Unlike the press, the release does not ask for isInteractable, so a control disabled while
    // held down does not stay pressed.
    if (e.button != 0) return;
    pressed_ = false;
    updateTint();
}
void Selectable::onSelect(BaseEvent&) {
    selected_ = true;
    updateTint();
}
void Selectable::onDeselect(BaseEvent&) {
    selected_ = false;
    updateTint();
}
void Selectable::onEnable() { updateTint(); }
void Selectable::onDisable() {
    // A disabled control may miss the matching exit or release, so these states are dropped here;
    // selected_ is left to onDeselect.
    hovered_ = pressed_ = false;
    flashes_ = 0;
    updateTint();
}

void Selectable::showPressed() {
    // A count, not a flag, lets presses overlap: with a second one 0.05 s after the first, the
    // first to end lowers it from 2 to 1 and the pressed colour lasts until the second ends.
    ++flashes_;
    updateTint();
    startRoutine(endPressed());
}

engine::Routine Selectable::endPressed() {
    co_await wait::realSeconds(0.1);
    // onDisable may have cleared the count during the wait, so the test keeps it from falling
    // below zero.
    if (flashes_ > 0 && --flashes_ == 0) updateTint();
}

// The order of the tests is the priority: disabled, pressed, hovered, selected, normal. It reads
// the interactable flag alone, so an inactive control does not take the disabled colour for that
// reason.
void Selectable::updateTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = normalColor;
    if (!interactable)
        c = disabledColor;
    else if (isPressed())
        c = pressedColor;
    else if (hovered_)
        c = highlightedColor;
    else if (selected_)
        c = selectedColor;
    g->setTint(c);
}

} // namespace engine::ui
