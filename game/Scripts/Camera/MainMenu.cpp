/*
 * Draws the menu camera's picture through a material that, by default, darkens it toward the top
 * and bottom edges. Waking registers the effect, makes the material and hooks a callback that runs
 * after each render of the camera and blits through pass 0. The effect has a per-pixel and a row
 * form; both take their brightness from the same two helpers, so a change to the curve reaches
 * both.
 */
#include "game/Scripts/Camera/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Shader.h"

namespace Veskal {

using namespace engine::render;

ENGINE_REGISTER(MainMenu)

namespace {

// Brightness of a row at height v: full in the middle, 40 % less at the top and bottom edges.
int rowShade(float v) {
    // Maps the height to -1..1 across the screen: v = 0.25 gives d = -0.5 and a brightness of 1 -
    // 0.4 * 0.25 = 0.9, while v = 0 gives 0.6.
    const float d = (v - 0.5f) * 2;
    return weight255(1 - 0.4f * d * d);
}

Rgba8 shaded(Rgba8 p, unsigned k) { return {div255(p.r * k), div255(p.g * k), div255(p.b * k), p.a}; }

void registerEffect() {
    if (Shaders::find(MainMenu::effectShader)) return;
    Shaders::add(Shader{MainMenu::effectShader,
                        {[](const Material&) -> FragmentFunction {
                            return [](const Fragment& f) {
                                return toColor(
                                    shaded(toRgba8(f.sampleMain()), static_cast<unsigned>(rowShade(f.uv.y))));
                            };
                        }},
                        {[](const Material&) -> RowFunction {
                            return [](const RowFragment& r) {
                                const Rgba8* in = r.read(r.main);
                                const unsigned k = static_cast<unsigned>(rowShade(r.v));
                                if (!in) {
                                    fillRow(r.out, shaded(Rgba8{255, 255, 255, 255}, k), r.width);
                                    return;
                                }
                                for (int x = 0; x < r.width; ++x) r.out[x] = shaded(in[x], k);
                            };
                        }}});
}

} // namespace

void MainMenu::awake() {
    // Comes before the material is made, so that the default shader name is already registered by
    // then.
    registerEffect();
    material = std::make_unique<Material>(shader);
    camera_ = getComponent<Camera>();
    if (!camera_) {
        engine::Log::warning("[MainMenu] '" + name() + "' has no camera; the menu effect is not drawn.");
        return;
    }
    hook_ = camera_->addPostRender(
        [this](RenderTexture& source, RenderTexture& destination) {
            Graphics::blit(&source, &destination, material.get(), 0);
        },
        this);
}

// The hooked callback holds this component's pointer, so it must not outlive the component.
void MainMenu::onDestroy() {
    if (camera_) camera_->removePostRender(hook_);
}

} // namespace Veskal
