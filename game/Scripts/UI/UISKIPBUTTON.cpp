/*
 * Counts skip claims and turns the count into the image's alpha, 1 above zero and 0 otherwise,
 * keeping its other colour channels.
 */
#include "game/Scripts/UI/UISKIPBUTTON.h"

#include "engine/ui/Graphic.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"

namespace Veskal {

ENGINE_REGISTER(UISKIPBUTTON)

void UISKIPBUTTON::CanSkip(bool cani) {
    skippable += cani ? 1 : -1;
    if (Porting::VirtualJoystick* stick = joystick.get()) stick->shouldShow = !cani;
    if (engine::ui::Image* image = img.get()) {
        clr = image->color;
        clr.a = skippable > 0 ? 1.0f : 0.0f;
        image->color = clr;
    }
}

} // namespace Veskal
