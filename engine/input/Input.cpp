/*
 * Static calls that answer game code from whichever InputSystem is current. Key, mouse, touch,
 * gamepad and cursor reads go through state(), which falls back to an idle snapshot, so they need
 * no null check of their own. Named axes and buttons ask the system itself, since their values
 * come from its axis list. The cursor setters do nothing when no system exists.
 */
#include "engine/input/Input.h"

namespace engine::input {
namespace {

// The idle state is built once and never changed, so the returned reference is valid with or
// without an engine. With one, it refers to the live state, which the next input step alters.
const InputState& state() {
    static const InputState idle;
    const InputSystem* s = InputSystem::current();
    return s ? s->state() : idle;
}

// The range check must come first, because bitset's operator[] does not check its index.
bool bit(const std::bitset<maxKeyCode + 1>& bits, KeyCode key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k <= maxKeyCode && bits[static_cast<std::size_t>(k)];
}

} // namespace

bool Input::getKey(KeyCode key) { return bit(state().held, key); }
bool Input::getKeyDown(KeyCode key) { return bit(state().down, key); }
bool Input::getKeyUp(KeyCode key) { return bit(state().up, key); }
bool Input::anyKey() { return state().held.any(); }
bool Input::anyKeyDown() { return state().down.any(); }
std::string Input::inputString() { return state().text; }

float Input::getAxis(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s ? s->axis(name) : 0.0f;
}
float Input::getAxisRaw(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s ? s->axisRaw(name) : 0.0f;
}
bool Input::getButton(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->button(name);
}
bool Input::getButtonDown(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->buttonDown(name);
}
bool Input::getButtonUp(std::string_view name) {
    const InputSystem* s = InputSystem::current();
    return s && s->buttonUp(name);
}

Vector2 Input::mousePosition() { return state().mousePosition; }
bool Input::getMouseButton(int button) {
    // The button is tested before it becomes a key code, so a number such as 7 reads as not
    // pressed instead of naming some other key.
    return button >= 0 && button <= 6 && getKey(mouseButtonKey(button));
}
bool Input::getMouseButtonDown(int button) {
    return button >= 0 && button <= 6 && getKeyDown(mouseButtonKey(button));
}
bool Input::getMouseButtonUp(int button) {
    return button >= 0 && button <= 6 && getKeyUp(mouseButtonKey(button));
}
Vector2 Input::mouseScrollDelta() { return state().scrollDelta; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
Touch Input::getTouch(int index) {
    const auto& t = state().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

bool Input::gamepadConnected(int gamepad) {
    // Pads count from 0 here, while the "gamepad" setting of an axis counts from 1 and keeps 0 for
    // any pad.
    return gamepad >= 0 && gamepad < gamepadRangeCount &&
           state().gamepads[static_cast<std::size_t>(gamepad)].connected;
}
float Input::gamepadAxis(int gamepad, int axis) {
    if (gamepad < 0 || gamepad >= gamepadRangeCount || axis < 0 || axis >= gamepadAxisCount) return 0;
    return state().gamepads[static_cast<std::size_t>(gamepad)].axes[static_cast<std::size_t>(axis)];
}

bool Input::cursorVisible() { return state().cursorVisible; }
void Input::setCursorVisible(bool visible) {
    if (InputSystem* s = InputSystem::current()) s->setCursorVisible(visible);
}
CursorLock Input::cursorLock() { return state().cursorLock; }
void Input::setCursorLock(CursorLock lock) {
    if (InputSystem* s = InputSystem::current()) s->setCursorLock(lock);
}

Vector2 Input::screenSize() {
    const InputSystem* s = InputSystem::current();
    // Without an engine a fixed 1280 by 720 is reported, so callers that divide by the size do not
    // meet zero.
    return s ? s->screenSize() : Vector2{1280, 720};
}

} // namespace engine::input
