#pragma once
// One platform input event: a key, the mouse, a touch, a gamepad, typed text or an application event. The SDL
// pump, the scripted queue and replay files all produce these; the input system turns them into frame state.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <string>

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent {
    enum class Type {
        KeyDown,       // key
        KeyUp,         // key
        Text,          // text (UTF-8)
        MouseMove,     // position (screen pixels, origin bottom left, y up)
        MouseDown,     // index: button 0..6
        MouseUp,       // index: button 0..6
        Wheel,         // position: scroll delta
        Touch,         // index: finger id, phase, position
        PadConnect,    // pad
        PadDisconnect, // pad
        PadDown,       // pad, index: button 0..19
        PadUp,         // pad, index: button 0..19
        PadAxis,       // pad, index: axis, value
        Quit,          // the window was closed
        Pause,         // index: 1 the application went to the background (minimised), 0 it came back
        Focus,         // index: 1 the window gained the focus, 0 it lost it
    };

    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int index = 0;
    int pad = 0;
    float value = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
    std::string text;

    static InputEvent keyDown(KeyCode key);
    static InputEvent keyUp(KeyCode key);
    static InputEvent typed(std::string text);
    static InputEvent mouseMove(Vector2 position);
    static InputEvent mouseDown(int button);
    static InputEvent mouseUp(int button);
    static InputEvent wheel(Vector2 delta);
    static InputEvent touch(int fingerId, TouchPhase phase, Vector2 position);
    static InputEvent padConnect(int pad);
    static InputEvent padDisconnect(int pad);
    static InputEvent padButton(int pad, int button, bool down);
    static InputEvent padAxis(int pad, int axis, float value);
    static InputEvent quit();
    static InputEvent pause(bool paused);
    static InputEvent focus(bool focused);

    bool operator==(const InputEvent&) const = default;
};

} // namespace engine::input
