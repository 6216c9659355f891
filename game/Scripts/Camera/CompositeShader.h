#pragma once
// The compositing shader of CameraShader, registered with the running engine under `name`. Its source
// is the present image; pass 0 mixes it with the past by "_Blend", lays the two foregrounds (mixed the
// same way) and the boy over, darkens outside the lamp mask while the lamp is lit, then applies the
// door darkness, the death fade and the anomaly wave; pass 1 is the pause look (desaturated, dimmed).
// Both passes have a row form, which gives the per-pixel form's values to the bit.

#include "engine/render/Texture.h"

namespace Veskal {

struct CompositeShader {
    static constexpr const char* name = "Timelamp/Composite";
    // Brightness left outside the lamp's light while the lamp is fully lit.
    static constexpr float ambient = 0.15f;

    // Registers the shader unless the running engine has it already.
    static void Register();
    // Pass 1 on one pixel.
    static engine::render::Rgba8 PausePixel(engine::render::Rgba8 c);
};

} // namespace Veskal
