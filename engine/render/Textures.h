#pragma once
// Textures by asset name (masks and other images that shaders sample), read once per engine from
// data/textures/<name>.png through decodePng and kept by the running engine, as sprites are. A name that
// is refused, has no file, or whose file does not decode gives one warning and a stand-in: a 1 x 1 opaque
// white texture, so a mask that cannot be had hides nothing. The stand-in is kept under the name, so the
// warning comes once.

#include "engine/render/Texture.h"

#include <memory>
#include <string_view>

namespace engine::render {

class Textures {
public:
    // The texture of that name, or its stand-in; never null. Shared, so that a material parameter and a
    // later get() see the same pixels.
    static std::shared_ptr<Texture> get(std::string_view name);
};

} // namespace engine::render
