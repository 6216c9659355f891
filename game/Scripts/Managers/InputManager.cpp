/*
 * Turns key, gamepad and touch input into the questions other code asks. update() tracks the hold
 * of "Lantern", so that a press answers TurnMagicLamp() and a long hold answers TravelInTime().
 * Directions come from the virtual joystick, and one-frame flags are cleared by a routine at the
 * end of the frame.
 */
#include "game/Scripts/Managers/InputManager.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/Managers/Settings.h"

#include <cmath>

namespace Veskal {

// After the key dispatch (-1000), before the steps that ask for the lamp and pause.
ENGINE_REGISTER(InputManager, -500)

namespace {
// Bias of the gamepad guess toward the mode in use.
constexpr float GuessBias = 0.3f;
constexpr int GuessInterval = 30;
} // namespace

void InputManager::start() {
    isInteracting = false;
    if (!joystick) joystick = engine::findObjectOfType<Porting::VirtualJoystick>(true);
    if (!rx) rx = getComponent<UserInputRx>();
    if (const Settings* settings = engine::findObjectOfType<Settings>()) useGP = settings->gamepad;
}

void InputManager::update() {
    const UserInputRx* keys = rx.get();
    if (keys && keys->GetButton("Lantern")) {
        if (!isMagicLampPressed) {
            lastTimeMagicLampPressed = engine::Time::time();
            isMagicLampPressed = newPressingAction = true;
        }
    } else {
        isMagicLampPressed = newPressingAction = false;
    }
}

bool InputManager::Cancel() const {
    const UserInputRx* keys = rx.get();
    return keys && keys->GetButtonDown("Pause");
}

bool InputManager::TurnMagicLamp() const {
    const UserInputRx* keys = rx.get();
    return keys && keys->GetButtonDown("Lantern");
}

// True once per hold: newPressingAction is used up here and comes back only after the key is
// released and pressed again. Ask only when a jump can be acted on, as GameManager does with
// LampUsable(), or the hold is lost.
bool InputManager::TravelInTime() {
    if (!isMagicLampPressed || !newPressingAction ||
        engine::Time::time() <= lastTimeMagicLampPressed + untilTravelTime)
        return false;
    newPressingAction = false;
    lastTimeMagicLampPressed = engine::Time::time();
    return true;
}

// A guess stands for 30 frames: made at frame 100, it is renewed at the first call from frame 131
// on. Outside pad mode with no key held the axis must pass 0.3; in pad mode an axis of 0.8 beats
// one held key, as 1.1 > 1.
bool InputManager::Gamepad() {
    if (engine::Time::frameCount() <= gpFrame) return gamepad;
    gpFrame = engine::Time::frameCount() + GuessInterval;
    if (!useGP) return gamepad = false;
    const UserInputRx* keys = rx.get();
    auto held = [keys](const char* key) { return keys && keys->GetButton(key) ? 1.0f : 0.0f; };
    float keyboard = std::fabs(held("Right") - held("Left")) + (gamepad ? 0 : GuessBias);
    float pad = std::fabs(engine::input::Input::getAxis("GPHorizontal")) + (gamepad ? GuessBias : 0);
    return gamepad = pad > keyboard;
}

// An x of 0.3 goes right but does not run; 0.7 runs but does not go.
bool InputManager::Goes(Direction dir) const {
    float x = Horizontal();
    if (std::fabs(x) >= 0.5f) return false;
    return dir == Direction::Right ? x > 0 : x < 0;
}

bool InputManager::Runs(Direction dir) const {
    float x = Horizontal();
    return dir == Direction::Right ? x > 0.5f : x < -0.5f;
}

// Without a joystick this is the zero vector, so Goes() and Runs() answer false.
engine::Vector2 InputManager::ThrowVector() const {
    const Porting::VirtualJoystick* j = joystick.get();
    return j ? j->GetInputVector() : engine::Vector2{};
}

void InputManager::TapThisFrame(bool InputManager::*flag) {
    this->*flag = true;
    startRoutine(ClearAtEndOfFrame(flag));
}

engine::Routine InputManager::ClearAtEndOfFrame(bool InputManager::*flag) {
    co_await engine::wait::endOfFrame();
    this->*flag = false;
}

float InputManager::Horizontal() const { return ThrowVector().x; }

float InputManager::Vertical() const { return ThrowVector().y; }

} // namespace Veskal
