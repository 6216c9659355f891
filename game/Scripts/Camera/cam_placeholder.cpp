/*
 * Lets the scene's compositor draw the output camera's frame: waking finds the compositor and the
 * camera and hooks a callback after the camera's render, and destruction takes the hook off again.
 */
#include "game/Scripts/Camera/cam_placeholder.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace Veskal {

using namespace engine::render;

ENGINE_REGISTER(cam_placeholder)

void cam_placeholder::awake() {
    if (!shd) shd = engine::findObjectOfType<CameraShader>();
    camera_ = getComponent<Camera>();
    if (!camera_) {
        engine::Log::warning("[cam_placeholder] '" + name() + "' has no camera; nothing is composited.");
        return;
    }
    hook_ = camera_->addPostRender(
        [this](RenderTexture& source, RenderTexture& destination) {
            // The compositor is tested at each render; without one, this callback draws nothing.
            if (shd) shd->OnRenderImage_My(source, destination);
        },
        this);
}

void cam_placeholder::onDestroy() {
    if (camera_) camera_->removePostRender(hook_);
}

} // namespace Veskal
