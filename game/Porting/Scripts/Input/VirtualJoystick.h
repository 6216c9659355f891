#pragma once
// The floating touch stick: a drag that begins on the left part of the screen places the background
// under the finger and moves the handle inside it; the input vector is the handle's offset over the
// radius. The first touch drives it, or else the mouse as the finger (button 0). Scripted input may
// write joystickInput directly: without pointer activity the stick leaves it alone.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/input/InputEvent.h"

namespace engine::ui {
class RectTransform;
}

namespace Veskal {
class GameManager;
class InputManager;
} // namespace Veskal

namespace Porting {

class VirtualJoystick : public engine::Component {
    ENGINE_COMPONENT(VirtualJoystick, engine::Component)

    // The background's anchors sit at the pivot of canvasRect, so its anchored position is a local
    // point of canvasRect; the handle is the background's child, anchored at its centre.
    engine::Ref<engine::ui::RectTransform> joystickBackground;
    engine::Ref<engine::ui::RectTransform> joystickHandle;
    float joystickRadius = 100;
    bool hideOnRelease = true;
    // Each component -1 to 1.
    engine::Vector2 joystickInput;
    bool isDragging = false;
    engine::Ref<engine::ui::RectTransform> canvasRect;
    engine::Ref<Veskal::GameManager> manager;
    engine::Ref<Veskal::InputManager> inputManager;
    // The fraction of the screen width, from the left, where a drag may begin.
    float activeZoneThreshold = 0.5f;
    // Cleared while a mini-game or a panel has the screen: the stick then keeps its last input.
    bool shouldShow = true;
    ENGINE_FIELDS(joystickBackground, joystickHandle, joystickRadius, hideOnRelease, canvasRect, manager,
                  inputManager, activeZoneThreshold, shouldShow)

    void start() override;
    void update() override;
    // A hidden stick gets no release, so it lets go when it is disabled.
    void onDisable() override;

    engine::Vector2 GetInputVector() const { return joystickInput; }
    // Idle: not dragging, handle centred, no input, the background off screen when hideOnRelease.
    void ResetJoystick();

private:
    void HandleInput(engine::Vector2 screen, engine::input::TouchPhase phase);
};

} // namespace Porting
