#pragma once
// The one place where game code asks for input: the stick queries (walking and running toward a side,
// the two axes), the flags of the touch buttons, pause and the lamp from the virtual keys (a press of
// "Lantern" toggles the lamp, holding it asks once for a time jump), and the guess whether a gamepad
// or the keyboard is in use.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Animation/Direction.h"

namespace Porting {
class VirtualJoystick;
}

class UserInputRx;

namespace Veskal {

class InputManager : public engine::Component {
    ENGINE_COMPONENT(InputManager, engine::Component)

    // Seconds "Lantern" is held for a time jump.
    float untilTravelTime = 1;
    engine::Ref<UserInputRx> rx;
    engine::Ref<Porting::VirtualJoystick> joystick;
    // "Lantern" is held and its press was registered; when it began (or the last jump fired); the
    // press has not yet produced a jump.
    bool isMagicLampPressed = false;
    float lastTimeMagicLampPressed = 0;
    bool newPressingAction = true;
    // Gamepad keys are in use by the settings.
    bool useGP = true;
    // Written by the touch buttons and read directly by the player and world objects: interact and
    // throw for the frame of the tap, jump while held.
    bool isInteracting = false;
    bool isJumping = false;
    bool isThrowing = false;
    // The last guess (a gamepad is in use) and the frame of the next one.
    bool gamepad = false;
    int gpFrame = 0;
    ENGINE_FIELDS(untilTravelTime, rx, joystick)

    void start() override;
    // Tracks the press of "Lantern".
    void update() override;

    // Walking toward dir: |x| < 0.5 on that side of 0.
    bool Goes(Direction dir) const;
    // Running toward dir: beyond 0.5 on that side (exactly 0.5 is neither walking nor running).
    bool Runs(Direction dir) const;
    // The stick's axes, -1 to 1; 0 without a stick.
    float Horizontal() const;
    float Vertical() const;
    engine::Vector2 ThrowVector() const;
    bool Jump() const { return isJumping; }
    bool Throw() const { return isThrowing; }
    bool Submit() const { return isInteracting; }
    // "Pause" went down in this frame.
    bool Cancel() const;
    // "Lantern" went down in this frame.
    bool TurnMagicLamp() const;
    // True once per press of "Lantern" held longer than untilTravelTime.
    bool TravelInTime();
    // Whether a gamepad rather than the keyboard is in use; guessed again every 30 frames, with a
    // bias of 0.3 toward the mode in use.
    bool Gamepad();

    // Sets a tap flag (isInteracting, isThrowing) until the end of this frame. The clearing routine
    // runs here rather than on the button, so a button hidden in the frame of its tap (the pause)
    // cannot leave the flag set.
    void TapThisFrame(bool InputManager::*flag);

private:
    engine::Routine ClearAtEndOfFrame(bool InputManager::*flag);
};

} // namespace Veskal
