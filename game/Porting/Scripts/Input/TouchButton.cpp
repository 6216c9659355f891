/*
 * Reaches both managers through the joystick on each call, so a button needs that one reference; a
 * null at either step is returned for the caller to test.
 */
#include "game/Porting/Scripts/Input/TouchButton.h"

#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"

namespace Porting {

ENGINE_REGISTER(TouchButton)

Veskal::InputManager* TouchButton::Input() const {
    const VirtualJoystick* j = joystick.get();
    return j ? j->inputManager.get() : nullptr;
}

Veskal::GameManager* TouchButton::Manager() const {
    const VirtualJoystick* j = joystick.get();
    return j ? j->manager.get() : nullptr;
}

} // namespace Porting
