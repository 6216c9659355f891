/*
 * Translates SDL events into the engine's own input events. A switch on the SDL event type picks
 * the fields to read, helper functions map keys, buttons and controller ids to the engine's
 * numbering, and the InputEvent factories build the result. Positions are turned from SDL's
 * top-left origin to a bottom-left one. Nothing is stored here: the screen size and the controller
 * slots come from the caller with each event, and an event with no counterpart gives nullopt.
 */
#include "engine/input/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace engine::input {

// Returns KeyCode::None for keys the engine has no code for, and translateSdlEvent drops those.
KeyCode keyFromSdl(int k) {
    // Printable keys and a few controls share their ASCII codes in both tables.
    if ((k >= 8 && k <= 13) || (k >= 27 && k <= 127)) {
        // The key table holds letters only at their lowercase codes, so 'A' (65) becomes 97 before
        // the lookup.
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        // The ranges above also cover codes without a name, such as 10 and 11, so the cast is made
        // only for known ones.
        return isKnownKey(k) ? static_cast<KeyCode>(k) : KeyCode::None;
    }
    // SDL builds the codes of these keys from scancodes with a high bit set, far outside the
    // engine's table, so each one needs its own case.
    switch (k) {
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_1: return KeyCode::Keypad1;
    case SDLK_KP_2: return KeyCode::Keypad2;
    case SDLK_KP_3: return KeyCode::Keypad3;
    case SDLK_KP_4: return KeyCode::Keypad4;
    case SDLK_KP_5: return KeyCode::Keypad5;
    case SDLK_KP_6: return KeyCode::Keypad6;
    case SDLK_KP_7: return KeyCode::Keypad7;
    case SDLK_KP_8: return KeyCode::Keypad8;
    case SDLK_KP_9: return KeyCode::Keypad9;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_F1: return KeyCode::F1;
    case SDLK_F2: return KeyCode::F2;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F4: return KeyCode::F4;
    case SDLK_F5: return KeyCode::F5;
    case SDLK_F6: return KeyCode::F6;
    case SDLK_F7: return KeyCode::F7;
    case SDLK_F8: return KeyCode::F8;
    case SDLK_F9: return KeyCode::F9;
    case SDLK_F10: return KeyCode::F10;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_F13: return KeyCode::F13;
    case SDLK_F14: return KeyCode::F14;
    case SDLK_F15: return KeyCode::F15;
    case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
    case SDLK_CAPSLOCK: return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    // The GUI keys become the Command codes on every platform; the LeftWindows and RightWindows
    // codes are not produced here.
    case SDLK_RGUI: return KeyCode::RightCommand;
    case SDLK_LGUI: return KeyCode::LeftCommand;
    case SDLK_MODE: return KeyCode::AltGr;
    case SDLK_HELP: return KeyCode::Help;
    case SDLK_PRINTSCREEN: return KeyCode::Print;
    case SDLK_SYSREQ: return KeyCode::SysReq;
    case SDLK_PAUSE: return KeyCode::Pause;
    case SDLK_MENU: return KeyCode::Menu;
    default: return KeyCode::None;
    }
}

namespace {

// SDL buttons 1 left, 2 middle, 3 right, 4 and 5 extra; the table's 0 left, 1 right, 2 middle.
int mouseButton(int sdl) {
    switch (sdl) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Extra buttons move down by one, so 4 becomes 3 and 5 becomes 4. The cap at 6 keeps high
    // buttons inside the mouse codes: 9 would otherwise give 8, which lands among the gamepad
    // buttons.
    default: return std::min(sdl - 1, 6);
    }
}

// Buttons in the conventional gamepad order: south, east, west, north, shoulders, back, start, sticks.
int padButton(int sdl) {
    switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    default: return -1; // the pad directions are axes 6 and 7
    }
}

// Finds the pad number for an SDL instance id, which is what button, axis and removal events
// carry. The index in controllers is the pad number, so entries must not shift while a pad is
// connected; null entries are free slots and are skipped. Returns -1 when no slot matches.
int padSlot(SDL_JoystickID id, const std::vector<void*>& controllers) {
    for (std::size_t i = 0; i < controllers.size(); ++i)
        if (controllers[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                                  static_cast<SDL_GameController*>(controllers[i]))) == id)
            return static_cast<int>(i);
    return -1;
}

// On a screen 720 high, a y of 100 from the top becomes 620 from the bottom.
Vector2 flip(float x, float y, Vector2 screen) { return {x, screen.y - y}; }

} // namespace

// The screen size is in pixels and must be current, as both mouse and touch positions are computed
// from it. Quit requests and newly added controllers have no case here and give nullopt.
std::optional<InputEvent> translateSdlEvent(const SDL_Event& ev, Vector2 screen,
                                            const std::vector<void*>& controllers) {
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // SDL sends further key-down events while a key is held; dropping them leaves one press
        // for each release.
        if (ev.key.repeat) return std::nullopt;
        KeyCode k = keyFromSdl(ev.key.keysym.sym);
        if (k == KeyCode::None) return std::nullopt;
        return ev.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k);
    }
    case SDL_TEXTINPUT: return InputEvent::typed(ev.text.text);
    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: return InputEvent::pause(true);
        case SDL_WINDOWEVENT_RESTORED: return InputEvent::pause(false);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return InputEvent::focus(true);
        case SDL_WINDOWEVENT_FOCUS_LOST: return InputEvent::focus(false);
        default: return std::nullopt;
        }
    case SDL_MOUSEMOTION:
        // SDL can also report touches as mouse events under this id. The fingers arrive as touch
        // events of their own, so these copies are dropped here, and likewise for buttons and the
        // wheel.
        if (ev.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return InputEvent::mouseMove(
            flip(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), screen));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::mouseDown(mouseButton(ev.button.button))
                                              : InputEvent::mouseUp(mouseButton(ev.button.button));
    case SDL_MOUSEWHEEL:
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return InputEvent::wheel({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only three phases come from SDL here; Stationary and Canceled are not produced.
        const TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
        // SDL finger ids are 64 bits wide. Keeping the low 30 bits gives a non-negative int that a
        // recording line accepts.
        return InputEvent::touch(static_cast<int>(ev.tfinger.fingerId & 0x3fffffff), phase,
                                 flip(ev.tfinger.x * screen.x, ev.tfinger.y * screen.y, screen));
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int pad = padSlot(ev.cbutton.which, controllers);
        const int b = padButton(ev.cbutton.button);
        // The branch covers two cases: an unknown pad, which is dropped, and a button without an
        // index, which may be a pad direction.
        if (pad < 0 || pad >= gamepadRangeCount || b < 0) {
            if (pad < 0 || pad >= gamepadRangeCount) return std::nullopt;
            const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            switch (ev.cbutton.button) {
            // Directions act as axes 6 and 7 with right and up positive. Letting go of one sets
            // its axis to 0, whichever other direction is still held.
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return InputEvent::padAxis(pad, 6, down ? -1.0f : 0.0f);
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return InputEvent::padAxis(pad, 6, down ? 1.0f : 0.0f);
            case SDL_CONTROLLER_BUTTON_DPAD_UP: return InputEvent::padAxis(pad, 7, down ? 1.0f : 0.0f);
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return InputEvent::padAxis(pad, 7, down ? -1.0f : 0.0f);
            default: return std::nullopt;
            }
        }
        return InputEvent::padButton(pad, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int pad = padSlot(ev.caxis.which, controllers);
        if (pad < 0 || pad >= gamepadRangeCount) return std::nullopt;
        // SDL's range is -32768 to 32767, so the lowest value would divide to slightly less than
        // -1; the clamp keeps the result within -1..1.
        const float v = std::max(-1.0f, static_cast<float>(ev.caxis.value) / 32767.0f);
        switch (ev.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return InputEvent::padAxis(pad, 0, v);
        // SDL counts stick movement downward as positive. The sign is turned so that up is
        // positive, as it is for the pad directions.
        case SDL_CONTROLLER_AXIS_LEFTY: return InputEvent::padAxis(pad, 1, -v);
        // The triggers sit at 2 and 5, on either side of the right stick's 3 and 4, so these
        // numbers differ from SDL's own axis order.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return InputEvent::padAxis(pad, 2, v);
        case SDL_CONTROLLER_AXIS_RIGHTX: return InputEvent::padAxis(pad, 3, v);
        case SDL_CONTROLLER_AXIS_RIGHTY: return InputEvent::padAxis(pad, 4, -v);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return InputEvent::padAxis(pad, 5, v);
        default: return std::nullopt;
        }
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // The lookup needs the controller to be in its slot still, so translate the removal before
        // clearing that slot; otherwise no disconnect event is produced.
        const int pad = padSlot(ev.cdevice.which, controllers);
        if (pad < 0 || pad >= gamepadRangeCount) return std::nullopt;
        return InputEvent::padDisconnect(pad);
    }
    default: return std::nullopt;
    }
}

} // namespace engine::input
