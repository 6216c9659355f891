#pragma once
// On the output camera (the rig's DerpCam): when that camera renders, the scene's compositor draws the
// frame (CameraShader::OnRenderImage_My), in headless runs too, since the blend and the door advance there.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Camera/CameraShader.h"

namespace Veskal {

class cam_placeholder : public engine::Component {
    ENGINE_COMPONENT(cam_placeholder, engine::Component)

    // The scene's compositor; looked up by type when data leaves it empty.
    engine::Ref<CameraShader> shd;
    ENGINE_FIELDS(shd)

    void awake() override;
    void onDestroy() override;

private:
    engine::Ref<engine::render::Camera> camera_;
    int hook_ = 0;
};

} // namespace Veskal
