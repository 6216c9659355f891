#pragma once
// UI events and the handler interfaces a component implements to receive them. Handlers are found on
// the element under the pointer or, failing that, on its parents (the first object with a handler).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

struct BaseEvent {
    bool used = false;
};

struct PointerEvent : BaseEvent {
    int pointerId = -1; // -1 the mouse, otherwise the finger id
    int button = 0;     // mouse button 0 left, 1 right, 2 middle
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter; // the hit element
    Ref<GameObject> pointerPress; // the element that took the press
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEvent : BaseEvent {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEvent& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEvent& e) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEvent& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEvent& e) = 0;
};
// Named apart from Component::onPointerClick, which reports a click on a collider.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClicked(PointerEvent& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEvent& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEvent& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEvent& e) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void onScroll(PointerEvent& e) = 0;
};
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void onSelect(BaseEvent& e) = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void onDeselect(BaseEvent& e) = 0;
};
struct SubmitHandler {
    virtual ~SubmitHandler() = default;
    virtual void onSubmit(BaseEvent& e) = 0;
};
struct CancelHandler {
    virtual ~CancelHandler() = default;
    virtual void onCancel(BaseEvent& e) = 0;
};
struct MoveHandler {
    virtual ~MoveHandler() = default;
    virtual void onMove(AxisEvent& e) = 0;
};

// Calls `f` on every enabled component of the object implementing H; false when there is none.
template <class H, class F>
bool execute(GameObject* object, F&& f) {
    if (!object || !object->alive() || !object->activeInHierarchy()) return false;
    bool any = false;
    for (H* h : object->getComponents<H>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && !c->isActiveAndEnabled()) continue;
        any = true;
        f(*h);
    }
    return any;
}

// The object or its nearest parent with an enabled handler H, or null.
template <class H>
GameObject* handlerInParents(GameObject* object) {
    for (GameObject* g = object; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
        if (!g->activeInHierarchy()) continue;
        for (H* h : g->getComponents<H>())
            if (auto* c = dynamic_cast<Component*>(h); c && c->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

// Sends H to the handler object found from `object` up; returns that object or null.
template <class H, class F>
GameObject* executeInParents(GameObject* object, F&& f) {
    GameObject* g = handlerInParents<H>(object);
    if (g) execute<H>(g, f);
    return g;
}

} // namespace engine::ui
