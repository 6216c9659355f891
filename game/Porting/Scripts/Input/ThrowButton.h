#pragma once
// Sets the throw flag of the input manager for the frame of a tap. Its image shows while the boy's
// hand holds an item, or while it shows another picture than normalImg.

#include "engine/core/FieldTypes.h"
#include "game/Porting/Scripts/Input/TouchButton.h"

namespace engine::ui {
class Image;
}

namespace Veskal {
class PlayerController;
}

namespace Porting {

class ThrowButton : public TouchButton {
    ENGINE_COMPONENT(ThrowButton, TouchButton)

    engine::Ref<Veskal::PlayerController> controll;
    engine::AssetName normalImg;
    engine::AssetName gameImg;
    engine::Ref<engine::ui::Image> img;
    ENGINE_FIELDS(controll, normalImg, gameImg, img)

    void onPointerDown(engine::ui::PointerEvent& e) override;
    void update() override;
};

} // namespace Porting
