#pragma once
// The one place where game code asks for input: the stick queries (walking and running toward a side,
// the two axes) and the flags of the touch buttons. Pause and the lamp from the virtual keys, the
// lamp key's hold for a jump and the gamepad guess arrive with the key bindings.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Animation/Direction.h"

namespace Porting {
class VirtualJoystick;
}

namespace Veskal {

class InputManager : public engine::Component {
    ENGINE_COMPONENT(InputManager, engine::Component)

    engine::Ref<Porting::VirtualJoystick> joystick;
    // Written by the touch buttons and read directly by the player and world objects: interact and
    // throw for the frame of the tap, jump while held.
    bool isInteracting = false;
    bool isJumping = false;
    bool isThrowing = false;
    ENGINE_FIELDS(joystick)

    void start() override;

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

    // Sets a tap flag (isInteracting, isThrowing) until the end of this frame. The clearing routine
    // runs here rather than on the button, so a button hidden in the frame of its tap (the pause)
    // cannot leave the flag set.
    void TapThisFrame(bool InputManager::*flag);

private:
    engine::Routine ClearAtEndOfFrame(bool InputManager::*flag);
};

} // namespace Veskal
