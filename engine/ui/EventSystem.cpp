/*
 * Turns each frame's mouse, touch, axis and button input into handler calls on UI objects, and
 * keeps the selected object. EventSystem::process picks one module from its own object and runs
 * it; the standard module sends submit, cancel and moves to the selection first, then takes the
 * touches and last the mouse through processPointer. There a raycast finds the element hit, and
 * press, release, hover and drag share one PointerEvent per pointer that lasts between frames.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ENGINE_REGISTER(EventSystem)
ENGINE_REGISTER(BaseInputModule)
ENGINE_REGISTER(StandaloneInputModule)

using input::Input;

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->eventSystem() : nullptr;
}

void EventSystem::onEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->addEventSystem(this);
}

void EventSystem::onDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->removeEventSystem(this);
    if (BaseInputModule* m = module_.get()) m->deactivateModule();
    // With no module recorded, the first process() after a re-enable sees a change and calls
    // activateModule again. The selection is left as it was.
    module_.reset();
}

void EventSystem::start() {
    if (firstSelected) setSelected(firstSelected.get());
}

void EventSystem::setSelected(GameObject* object) {
    if (selecting_) return;
    selecting_ = true;
    GameObject* old = selected_.get();
    if (old != object) {
        BaseEvent e;
        execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.onDeselect(e); });
        // Assigned between the two calls: selected() gives the old object during onDeselect and
        // the new one during onSelect. A null object only deselects, as execute skips null.
        selected_ = object;
        BaseEvent s;
        execute<SelectHandler>(object, [&](SelectHandler& h) { h.onSelect(s); });
    }
    selecting_ = false;
}

void EventSystem::process() {
    BaseInputModule* chosen = nullptr;
    for (BaseInputModule* m : getComponents<BaseInputModule>())
        if (m->isActiveAndEnabled() && m->shouldActivateModule()) {
            chosen = m;
            break;
        }
    if (chosen != module_.get()) {
        // The old module is deactivated even when no module was chosen, and before a new one
        // starts, so its hover exits go out first.
        if (BaseInputModule* old = module_.get()) old->deactivateModule();
        module_ = chosen;
        if (chosen) chosen->activateModule();
    }
    if (chosen) chosen->process();
}

void StandaloneInputModule::activateModule() {
    // Fills an empty selection only, unlike start(), which selects firstSelected whatever is
    // selected.
    if (EventSystem* es = eventSystem(); es && !es->selected() && es->firstSelected)
        es->setSelected(es->firstSelected.get());
}

void StandaloneInputModule::deactivateModule() {
    // Exits go out while the records still exist, since updateHover passes each one to the
    // handlers.
    for (auto& [id, p] : pointers_) updateHover(p, nullptr);
    pointers_.clear();
}

// Depends on sendNavigation having run this frame, as that records the frame in which a handler
// set `used`. A cancel taken in frame 120 reads false for the rest of frame 120; a press in a
// later frame counts again.
bool StandaloneInputModule::cancelDown() const {
    return Input::getButtonDown(cancelButton) && cancelTakenFrame_ != Time::frameCount();
}

// A finger's record is erased in the frame it lifts, so the returned address must not be kept
// across frames.
const PointerEvent* StandaloneInputModule::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void StandaloneInputModule::process() {
    EventSystem* es = eventSystem();
    if (!es) return;
    if (es->sendNavigationEvents) sendNavigation();

    for (int i = 0; i < Input::touchCount(); ++i) {
        const input::Touch t = Input::getTouch(i);
        // The first sight of a finger creates its record; later frames find the press position and
        // targets in it.
        PointerEvent& p = pointers_[t.fingerId];
        p.pointerId = t.fingerId;
        p.button = 0;
        const bool released = t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled;
        processPointer(p, t.phase == input::TouchPhase::Began, released, t.position, {});
        if (released) {
            updateHover(p, nullptr);
            pointers_.erase(t.fingerId);
        }
    }
    PointerEvent& mouse = pointers_[-1];
    mouse.pointerId = -1;
    mouse.button = 0;
    processPointer(mouse, Input::getMouseButtonDown(0), Input::getMouseButtonUp(0), Input::mousePosition(),
                   Input::mouseScrollDelta());
}

void StandaloneInputModule::processPointer(PointerEvent& p, bool pressed, bool released, Vector2 position,
                                           Vector2 scroll) {
    UiSystem* ui = UiSystem::current();
    GameObject* hit = ui ? ui->raycast(position) : nullptr;
    p.delta = position - p.position;
    p.position = position;
    p.scrollDelta = scroll;
    // The record is reused from frame to frame, so a flag set by an earlier event would otherwise
    // carry over.
    p.used = false;
    // Press comes before release so that both in one frame can still make a click. A released
    // pointer gets no drag step.
    if (pressed) processPress(p, hit);
    if (released) processRelease(p, hit);
    updateHover(p, hit);
    if (!released) processDrag(p);
    if (scroll.x != 0 || scroll.y != 0)
        executeInParents<ScrollHandler>(hit, [&](ScrollHandler& h) { h.onScroll(p); });
}

namespace {
// Lists the object and its parents, innermost first, which is also the order of exits and enters.
std::vector<GameObject*> chainOf(GameObject* g) {
    std::vector<GameObject*> out;
    for (; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        out.push_back(g);
    return out;
}
} // namespace

// Compares the old and new parent chains, sending exit to objects left and enter to objects newly
// reached. Going from a label in button A to button B within one panel exits the label and A,
// enters B and sends the panel nothing.
void StandaloneInputModule::updateHover(PointerEvent& p, GameObject* hit) {
    std::vector<Ref<GameObject>>& old = hovered_[p.pointerId];
    // An unchanged hit needs no work, except when pointerEnter reads null while objects are still
    // listed as hovered; those must still get their exit.
    if (p.pointerEnter.get() == hit && !(hit == nullptr && !old.empty())) return;
    const std::vector<GameObject*> now = chainOf(hit);
    auto inNow = [&](GameObject* g) { return std::find(now.begin(), now.end(), g) != now.end(); };
    for (const Ref<GameObject>& r : old)
        if (GameObject* g = r.get(); g && !inNow(g))
            execute<PointerExitHandler>(g, [&](PointerExitHandler& h) { h.onPointerExit(p); });
    std::vector<Ref<GameObject>> next;
    // Set between the two loops: exit handlers see the element left, enter handlers the one
    // reached.
    p.pointerEnter = hit;
    for (GameObject* g : now) {
        const bool was =
            std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
        if (!was) execute<PointerEnterHandler>(g, [&](PointerEnterHandler& h) { h.onPointerEnter(p); });
        next.emplace_back(g);
    }
    old = std::move(next);
}

void StandaloneInputModule::processPress(PointerEvent& p, GameObject* hit) {
    p.pressed = true;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.delta = {};
    // A press elsewhere than on the selection clears it.
    if (EventSystem* es = eventSystem(); es && handlerInParents<SelectHandler>(hit) != es->selected())
        es->setSelected(nullptr);
    // The selection is cleared before this call, so a down handler can select its own object and
    // keep it selected.
    GameObject* press =
        executeInParents<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.onPointerDown(p); });
    // An object that handles clicks but not presses still becomes the press target, which the
    // release is compared with.
    if (!press) press = handlerInParents<PointerClickHandler>(hit);
    p.pointerPress = press;
    // Looked up separately, so it may be a parent of the press target, such as a scroll view
    // around a button.
    p.pointerDrag = handlerInParents<DragHandler>(hit);
    p.dragging = false;
}

void StandaloneInputModule::processRelease(PointerEvent& p, GameObject* hit) {
    GameObject* press = p.pointerPress.get();
    execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(p); });
    GameObject* clickTarget = handlerInParents<PointerClickHandler>(hit);
    // A click needs the nearest click handler under the release to be the object that took the
    // press; otherwise only the up event is sent. Dragging on the press object itself leaves the
    // click eligible.
    if (press && press == clickTarget && p.eligibleForClick)
        execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClicked(p); });
    if (p.dragging) execute<EndDragHandler>(p.pointerDrag.get(), [&](EndDragHandler& h) { h.onEndDrag(p); });
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.pointerDrag.reset();
}

void StandaloneInputModule::processDrag(PointerEvent& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!p.pressed || !drag) return;
    EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
    // Reaching the threshold is enough: with 10, a press at (100, 100) starts dragging at (106,
    // 108), exactly 10 away. onDrag can follow in the same frame.
    if (!p.dragging && Vector2::distance(p.position, p.pressPosition) >= threshold) {
        execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(p); });
        p.dragging = true;
        // A drag that belongs to another object than the press ends the press without a click.
        if (p.pointerPress.get() != drag) {
            execute<PointerUpHandler>(p.pointerPress.get(), [&](PointerUpHandler& h) { h.onPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress.reset();
        }
    }
    if (p.dragging && (p.delta.x != 0 || p.delta.y != 0))
        execute<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(p); });
}

bool StandaloneInputModule::sendNavigation() {
    EventSystem* es = eventSystem();
    GameObject* selected = es->selected();
    bool used = false;
    if (Input::getButtonDown(submitButton)) {
        BaseEvent e;
        used = execute<SubmitHandler>(selected, [&](SubmitHandler& h) { h.onSubmit(e); }) || used;
    }
    if (Input::getButtonDown(cancelButton)) {
        BaseEvent e;
        // Reads the selection again, since a submit handler may just have changed it.
        used = execute<CancelHandler>(es->selected(), [&](CancelHandler& h) { h.onCancel(e); }) || used;
        if (e.used) cancelTakenFrame_ = Time::frameCount();
    }

    Vector2 move{Input::getAxisRaw(horizontalAxis), Input::getAxisRaw(verticalAxis)};
    // In the frame an axis button goes down, the value becomes a full step by its sign, so 0.3
    // counts as 1.
    if (Input::getButtonDown(horizontalAxis)) move.x = move.x < 0 ? -1.0f : move.x > 0 ? 1.0f : 0.0f;
    if (Input::getButtonDown(verticalAxis)) move.y = move.y < 0 ? -1.0f : move.y > 0 ? 1.0f : 0.0f;
    if (std::abs(move.x) < 1e-6f && std::abs(move.y) < 1e-6f) {
        // Letting go resets the count, so the next push moves at once.
        consecutiveMoves_ = 0;
        return used;
    }
    const double now = Time::unscaledTime();
    // A turn of 90 degrees or more counts as a new move and is sent at once: right (1, 0) then up
    // (0, 1) has a dot product of 0.
    const bool similar = Vector2::dot(move, lastMoveVector_) > 0;
    bool allow = Input::getButtonDown(horizontalAxis) || Input::getButtonDown(verticalAxis) || !similar ||
                 consecutiveMoves_ == 0;
    // The first repeat waits the repeat delay, the next ones come at the action rate.
    if (!allow) {
        // With a repeatDelay of 0.5 and 10 actions per second, a direction held from second 0
        // moves at about 0, 0.5, 0.6 and 0.7. The 1e-6 absorbs rounding, and the 0.001 floor
        // avoids dividing by a rate of 0.
        if (consecutiveMoves_ == 1)
            allow = now > previousActionTime_ + repeatDelay - 1e-6;
        else
            allow = now > previousActionTime_ + 1.0 / std::max(inputActionsPerSecond, 0.001f) - 1e-6;
    }
    if (!allow) return used;
    AxisEvent e;
    e.moveVector = move;
    // A tie goes to the vertical axis: (1, 1) moves up.
    e.moveDir = std::abs(move.x) > std::abs(move.y)
                    ? (move.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                    : (move.y > 0 ? MoveDirection::Up : MoveDirection::Down);
    execute<MoveHandler>(es->selected(), [&](MoveHandler& h) { h.onMove(e); });
    // A new direction restarts the count, so its first repeat waits the full repeat delay again.
    if (!similar) consecutiveMoves_ = 0;
    ++consecutiveMoves_;
    previousActionTime_ = now;
    lastMoveVector_ = move;
    return true;
}

} // namespace engine::ui
