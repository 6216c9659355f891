/*
 * Turns the first touch, or else the mouse, into a stick vector. update picks the pointer and its
 * phase, and HandleInput starts, moves or ends the drag. isDragging links the frames: moves and
 * releases count only after an accepted start, and ResetJoystick brings back the idle state.
 */
#include "game/Porting/Scripts/Input/VirtualJoystick.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"

namespace Porting {

// Before the readers of the stick (the player, carts, world objects), so they see this frame's drag.
ENGINE_REGISTER(VirtualJoystick, -100)

using engine::input::Input;
using engine::input::TouchPhase;

void VirtualJoystick::start() {
    shouldShow = true;
    ResetJoystick();
    Input::setCursorVisible(true);
}

void VirtualJoystick::onDisable() { ResetJoystick(); }

void VirtualJoystick::ResetJoystick() {
    isDragging = false;
    if (engine::ui::RectTransform* handle = joystickHandle.get()) handle->setAnchoredPosition({0, 0});
    joystickInput = {0, 0};
    if (engine::ui::RectTransform* background = joystickBackground.get(); background && hideOnRelease) {
        // On a 1920 by 1080 screen this gives (-3840, -2160), well past the left and bottom edges.
        const engine::Vector2 screen = Input::screenSize();
        background->setAnchoredPosition({-2 * screen.x, -2 * screen.y});
    }
}

void VirtualJoystick::update() {
    if (!shouldShow) return;
    // Touch wins and returns before the mouse is read, so one frame never handles two pointers.
    if (Input::touchCount() > 0) {
        const engine::input::Touch touch = Input::getTouch(0);
        HandleInput(touch.position, touch.phase);
        return;
    }
    TouchPhase phase;
    if (Input::getMouseButtonDown(0))
        phase = TouchPhase::Began;
    else if (Input::getMouseButton(0))
        phase = TouchPhase::Moved;
    else if (Input::getMouseButtonUp(0))
        phase = TouchPhase::Ended;
    else {
        // The pointer is gone without a release having been handled, so the drag is ended here.
        if (isDragging) ResetJoystick();
        return;
    }
    HandleInput(Input::mousePosition(), phase);
}

void VirtualJoystick::HandleInput(engine::Vector2 screen, TouchPhase phase) {
    // The zone limits only where a drag begins; later it may cross to the right. With threshold
    // 0.5 and width 1920, x 959 is accepted and 960 refused.
    if (phase == TouchPhase::Began && screen.x >= activeZoneThreshold * Input::screenSize().x) return;
    if (engine::Time::timeScale() < 0.2f) return;
    engine::ui::RectTransform* canvas = canvasRect.get();
    engine::Vector2 local;
    // local holds a usable point only when the conversion succeeds.
    if (!canvas || !canvas->screenPointToLocal(screen, local)) return;
    engine::ui::RectTransform* background = joystickBackground.get();
    if (phase == TouchPhase::Began) {
        if (background) background->setAnchoredPosition(local);
        isDragging = true;
        return;
    }
    if (!isDragging) return;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        ResetJoystick();
        return;
    }
    engine::Vector2 offset = local - (background ? background->anchoredPosition : engine::Vector2{});
    const float length = offset.magnitude();
    // With radius 100, an offset of (300, 400) has length 500 and is scaled by 0.2 to (60, 80),
    // which makes the input (0.6, 0.8). Shorter offsets keep their length, so a small drag gives a
    // weaker input.
    if (length > joystickRadius) offset = offset * (joystickRadius / length);
    if (engine::ui::RectTransform* handle = joystickHandle.get()) handle->setAnchoredPosition(offset);
    // joystickRadius must not be zero, as it divides here.
    joystickInput = offset / joystickRadius;
}

} // namespace Porting
