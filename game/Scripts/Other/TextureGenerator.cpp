/*
 * Runs a named compute kernel that writes to a new texture of the display's size, and returns that
 * texture.
 */
#include "game/Scripts/Other/TextureGenerator.h"

#include "engine/render/Display.h"

namespace Veskal {

using namespace engine::render;

ENGINE_REGISTER(TextureGenerator)

void TextureGenerator::awake() {
    compute_ = std::make_unique<ComputeShader>(shader);
    compute_->setInt("width", Display::width());
    compute_->setInt("height", Display::height());
}

std::shared_ptr<RenderTexture> TextureGenerator::Generate(std::string_view kernelName) {
    // Lets Generate be called before awake has run.
    if (!compute_) awake();
    const int w = Display::width(), h = Display::height();
    const int kernel = compute_->findKernel(kernelName);
    auto result = RenderTexture::create(w, h, 24, true);
    compute_->setTexture(kernel, "Result", result);
    // The added 1 covers the remainder that integer division drops: a height of 1080 gives 33 + 1
    // = 34 groups. An exact multiple, such as a width of 1920, also gets one more, 61.
    compute_->dispatch(kernel, w / 32 + 1, h / 32 + 1, 1);
    return result;
}

} // namespace Veskal
