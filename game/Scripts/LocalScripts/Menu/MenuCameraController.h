#pragma once
// Keeps the menu camera on the background: the view's lower-left corner meets the lower-left corner of
// the object "Background" as drawn, at creation and again whenever the screen size changes (which the
// engine does not announce, so the size is compared each frame). The camera keeps its depth.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace Veskal {

class MenuCameraController : public engine::Component {
    ENGINE_COMPONENT(MenuCameraController, engine::Component)

    // Half the view's width and height in world units.
    float camWidth = 0;
    float camHeight = 0;
    // The camera moved; the camera of this object when unset.
    engine::Ref<engine::render::Camera> mainCam;
    ENGINE_FIELDS(mainCam)

    void start() override;
    void update() override;

private:
    void place();

    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace Veskal
