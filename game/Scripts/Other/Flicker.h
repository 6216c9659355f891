#pragma once
// A pulsing material on a renderer: "_Alpha" swings between 0 and factor × maxAlpha with a period of
// minPeriod / factor. It runs only while its renderer is on screen.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

#include <memory>

namespace Veskal {

class Flicker : public engine::Component {
    ENGINE_COMPONENT(Flicker, engine::Component)

    // The sprite shader a flicker material is usually made of: the sprite with its alpha times "_Alpha".
    static constexpr const char* flickerShader = "Timelamp/Flicker";

    float maxAlpha = 0.7f;
    float minPeriod = 1.5f;
    ENGINE_FIELDS(maxAlpha, minPeriod)

    // The renderer's own material, taken at creation.
    std::shared_ptr<engine::render::Material> mat;
    bool animate = true;
    float value = 0;
    float maxOmega = 0;
    float factor = 1;

    void awake() override;
    void update() override;
    void onBecameVisible() override { setEnabled(true); }
    void onBecameInvisible() override { setEnabled(false); }

    // Scales both the speed and the strength; clamped to 0..1.
    void setIntensity(float intensity);
    void StopFlicker();
    void StartFlicker() { animate = true; }
};

} // namespace Veskal
