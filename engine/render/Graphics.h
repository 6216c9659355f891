#pragma once
// Full-screen drawing: a texture through a material pass into a render texture or the screen.

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::render {

class Graphics {
public:
    // Draws `source` over the whole of `destination` (null: the screen) through `pass` of `material`
    // (null: a plain copy). Does no pixel work in a frame that needs no pixels (headless, no screenshot).
    static void blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr,
                     int pass = 0);
};

} // namespace engine::render
