#pragma once
// What the on-screen buttons share: the stick, through which they reach the input manager and the
// game manager, and the pointer events of the UI graphic on their object (which must be a raycast
// target under a canvas with a GraphicRaycaster). A button hidden while pressed gets no pointer up,
// so each one clears what it holds in onDisable.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"

namespace Veskal {
class GameManager;
class InputManager;
} // namespace Veskal

namespace Porting {

class VirtualJoystick;

class TouchButton : public engine::Component,
                    public engine::ui::PointerDownHandler,
                    public engine::ui::PointerUpHandler {
    ENGINE_COMPONENT(TouchButton, engine::Component)

    engine::Ref<VirtualJoystick> joystick;
    ENGINE_FIELDS(joystick)

    void onPointerUp(engine::ui::PointerEvent&) override {}

protected:
    // The stick's input manager and game manager, or null.
    Veskal::InputManager* Input() const;
    Veskal::GameManager* Manager() const;
};

} // namespace Porting
