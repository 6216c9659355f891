#pragma once
// The touch stick on the left half of the screen. This step holds its input vector, which scripted
// input writes; the drag handling, the handle and the background arrive with the touch controls.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Porting {

class VirtualJoystick : public engine::Component {
    ENGINE_COMPONENT(VirtualJoystick, engine::Component)

    // Each component -1 to 1.
    engine::Vector2 joystickInput;
    bool shouldShow = true;
    ENGINE_FIELDS(shouldShow)

    engine::Vector2 GetInputVector() const { return joystickInput; }
};

} // namespace Porting
