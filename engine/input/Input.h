#pragma once
// What game code asks of input: keys by code, named axes and buttons, typed text, the mouse, touches,
// gamepads and the cursor. Reads the state of this frame's input step; with no engine, all idle.

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>

namespace engine::input {

class Input {
public:
    // Held now; went down in this frame; went up in this frame.
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    // Some key or button is held; some went down in this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // The text typed in this frame (UTF-8).
    static std::string inputString();

    // Named axes (see Axes.h): smoothed value in -1..1, raw value without smoothing.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    // Named buttons: one of the axis' buttons held, went down or up in this frame.
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    // Mouse: position in screen pixels (origin bottom left), buttons 0..6, scroll of this frame.
    static Vector2 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    // Touches of this frame; getTouch of an index out of range gives a default touch.
    static int touchCount();
    static Touch getTouch(int index);

    // Gamepads: which are connected, and an axis of one (see Axes.h for the axis numbers).
    static bool gamepadConnected(int gamepad);
    static float gamepadAxis(int gamepad, int axis);

    static bool cursorVisible();
    static void setCursorVisible(bool visible);
    static CursorLock cursorLock();
    static void setCursorLock(CursorLock lock);

    // Screen size in pixels (see InputSystem::screenSize).
    static Vector2 screenSize();
};

} // namespace engine::input
