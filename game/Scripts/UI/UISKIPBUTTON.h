#pragma once
// The skip indicator on the player's interface, shared by every dialogue: shown while at least one
// dialogue holds a claim (its current line may be skipped). Claims also hide the touch stick.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine::ui {
class Image;
}
namespace Porting {
class VirtualJoystick;
}

namespace Veskal {

class UISKIPBUTTON : public engine::Component {
    ENGINE_COMPONENT(UISKIPBUTTON, engine::Component)

    // Number of claims held.
    int skippable = 0;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<Porting::VirtualJoystick> joystick;
    // The colour last applied to img.
    engine::Color clr;
    ENGINE_FIELDS(img, joystick)

    // Adds (true) or removes (false) one claim. The stick follows the latest call, whatever the
    // count, so it comes back as soon as any dialogue releases its claim.
    void CanSkip(bool cani);
};

} // namespace Veskal
