/*
 * Derives the camera position from half the view's size and the drawn bounds of the background.
 * One routine does the work: start runs it once, and update again when the display size differs
 * from the stored pair.
 */
#include "game/Scripts/LocalScripts/Menu/MenuCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"

namespace Veskal {

ENGINE_REGISTER(MenuCameraController)

void MenuCameraController::start() {
    if (!mainCam) mainCam = getComponent<engine::render::Camera>();
    place();
}

void MenuCameraController::update() {
    if (engine::render::Display::width() != screenWidth_ ||
        engine::render::Display::height() != screenHeight_)
        place();
}

void MenuCameraController::place() {
    // Stored before the early returns, so a call that finds no camera or background is not
    // repeated every frame, only at the next size change.
    screenWidth_ = engine::render::Display::width();
    screenHeight_ = engine::render::Display::height();
    engine::render::Camera* cam = mainCam.get();
    if (!cam || screenHeight_ <= 0) return;
    camHeight = cam->orthographicSize;
    // Size 5 on a 1920 by 1080 screen gives 5 * 1920 / 1080, about 8.89; a corner at (-20, -10)
    // then puts the camera at (-11.11, -5).
    camWidth = camHeight * static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);

    const engine::GameObject* background = engine::find("Background");
    const engine::render::Renderer* r =
        background ? background->getComponent<engine::render::Renderer>() : nullptr;
    const engine::render::Bounds bounds = r ? r->bounds() : engine::render::Bounds{};
    if (!bounds.valid) return;
    engine::Transform& t = cam->transform();
    const engine::Vector3 corner = bounds.min();
    t.setPosition({corner.x + camWidth, corner.y + camHeight, t.position().z});
}

} // namespace Veskal
