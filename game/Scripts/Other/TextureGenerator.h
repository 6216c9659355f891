#pragma once
// A compute-shader utility: makes screen-sized textures from the kernels of its compute shader, which
// sees the screen size as "width" and "height" and writes "Result". No effect of the game asks for one.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace Veskal {

class TextureGenerator : public engine::Component {
    ENGINE_COMPONENT(TextureGenerator, engine::Component)

    // The compute shader by name.
    std::string shader;
    ENGINE_FIELDS(shader)

    void awake() override;
    // A new screen-sized texture (24-bit depth, random write) filled by the kernel; the texture stays
    // as created when the kernel is unknown (one warning).
    std::shared_ptr<engine::render::RenderTexture> Generate(std::string_view kernelName);

private:
    std::unique_ptr<engine::render::ComputeShader> compute_;
};

} // namespace Veskal
