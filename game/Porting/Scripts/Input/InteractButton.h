#pragma once
// Sets the interact flag of the input manager for the frame of a tap. The mini-game switches its
// picture between normalImg and gameImg.

#include "engine/core/FieldTypes.h"
#include "game/Porting/Scripts/Input/TouchButton.h"

namespace Porting {

class InteractButton : public TouchButton {
    ENGINE_COMPONENT(InteractButton, TouchButton)

    engine::AssetName normalImg;
    engine::AssetName gameImg;
    ENGINE_FIELDS(normalImg, gameImg)

    void onPointerDown(engine::ui::PointerEvent& e) override;
    // The image on this object shows normalImg (true) or gameImg (false).
    void TurnImg(bool normal);
};

} // namespace Porting
