/*
 * Drives "_Alpha" along a sine whose phase grows with the frame time. awake makes sure the shader
 * is registered, derives the top angular speed and gives the renderer a material of its own, which
 * update then writes to. Without a renderer mat stays null, and the other methods check for that.
 */
#include "game/Scripts/Other/Flicker.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <cmath>

namespace Veskal {

using namespace engine::render;

ENGINE_REGISTER(Flicker)
ENGINE_METHODS(Flicker, StopFlicker, StartFlicker)

namespace {
void registerFlickerShader() {
    if (Shaders::find(Flicker::flickerShader)) return;
    Shaders::add(Shader{Flicker::flickerShader, {[](const Material& m) -> FragmentFunction {
                            // The alpha is read once, when the fragment function is built, and
                            // shared by all its fragments.
                            const float alpha = m.getFloat("_Alpha");
                            return [alpha](const Fragment& f) {
                                const engine::Color s = f.sampleMain();
                                return engine::Color(s.r * f.tint.r, s.g * f.tint.g, s.b * f.tint.b,
                                                     s.a * f.tint.a * alpha);
                            };
                        }}});
}
} // namespace

void Flicker::awake() {
    registerFlickerShader();
    // The angular speed at factor 1: a minPeriod of 1.5 seconds gives about 4.19 radians per
    // second. minPeriod must be above 0.
    maxOmega = 2 * engine::math::PI / minPeriod;
    Renderer* r = getComponent<Renderer>();
    if (!r) {
        engine::Log::warning("[Flicker] '" + name() + "' has no renderer; it does not flicker.");
        return;
    }
    // A copy, so that the changing alpha does not reach others that use the renderer's former
    // material.
    mat = std::make_shared<Material>(r->material());
    r->setSharedMaterial(mat);
}

void Flicker::update() {
    if (!animate || !mat) return;
    // The phase is summed up step by step, so a new factor changes the speed without making the
    // sine jump.
    value += maxOmega * factor * engine::Time::deltaTime();
    // Adding 1 and halving maps the sine to 0..1. With the defaults, a phase of 0 gives 0.35 and
    // the peak is 0.7.
    mat->setFloat("_Alpha", factor * maxAlpha * (std::sin(value) + 1) / 2);
}

void Flicker::setIntensity(float intensity) { factor = engine::math::clamp01(intensity); }

// The phase is kept, so StartFlicker goes on from the point where the pulse stopped.
void Flicker::StopFlicker() {
    animate = false;
    if (mat) mat->setFloat("_Alpha", 0);
}

} // namespace Veskal
