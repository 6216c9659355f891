// The compositor's cost at 1280 x 720: a grey-box level (platforms, walls and scenery in the present,
// the past and both foregrounds, the boy) drawn by the rig's five cameras into the compositor's
// textures, then composited through pass 0 with the lamp lit (mask "LampMask", turned and shifted)
// onto the screen. Figures: the whole frame at rest and in the middle of a time jump, the frame without
// the composite (the cameras), the composite pass alone (at rest, mid-jump) and the pause pass alone.

#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Camera/cam_placeholder.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace engine::render;

namespace {

struct Level : benchsupport::ScreenEngine {
    Veskal::CameraShader* compositor = nullptr;
    Veskal::cam_placeholder* output = nullptr;

    static void block(const std::string& sprite, float x, float y, float w, float h, int order = 0) {
        GameObject& g = GameObject::create(sprite);
        g.transform().setPosition({x, y, 0});
        g.transform().setLocalScale({w, h, 1});
        auto& r = g.addComponent<SpriteRenderer>();
        r.setSprite(sprite);
        r.sortingOrder = order;
    }

    static void solid(const std::string& name, Color c) {
        Sprite s;
        s.name = name;
        s.color = c;
        Sprites::add(s);
    }

    // A stretch of level around `y`: a backdrop, ground, platforms and posts.
    static void layer(float y) {
        block("Backdrop" + std::to_string(static_cast<int>(y)), 0, y, 24, 12, -10);
        for (int i = 0; i < 12; ++i) {
            block("Ground", -11 + i * 2.0f, y - 4.5f, 2, 1);
            block("Post", -10 + i * 1.7f, y - 2.5f, 0.3f, 3, 1);
            if (i % 3 == 0) block("Platform", -9 + i * 1.6f, y + (i % 2 ? 0.5f : -1), 2.5f, 0.4f, 2);
        }
    }

    static GameObject& camera(const std::string& name, float y, float depth, Color background) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition({0, y, -10});
        auto& c = g.addComponent<Camera>();
        c.depth = depth;
        c.backgroundColor = background;
        return g;
    }

    Level() : ScreenEngine("composite", "Level") {
        solid("Ground", Color(0.35f, 0.3f, 0.25f, 1));
        solid("Post", Color(0.5f, 0.45f, 0.4f, 1));
        solid("Platform", Color(0.6f, 0.55f, 0.3f, 1));
        solid("Backdrop0", Color(0.4f, 0.5f, 0.6f, 1));
        solid("Backdrop-100", Color(0.5f, 0.4f, 0.3f, 1));
        solid("Leaf", Color(0.1f, 0.4f, 0.1f, 0.8f));
        solid("Boy", Color(0.9f, 0.8f, 0.6f, 1));
        layer(0);
        layer(-100);
        for (int i = 0; i < 10; ++i) {
            block("Leaf", -9 + i * 2.1f, 200 - 3.5f + (i % 3), 1.2f, 1.2f); // present foreground
            block("Leaf", -8 + i * 2.1f, 300 - 3.5f + (i % 2), 1.2f, 1.2f); // past foreground
        }
        block("Boy", 0, 400 - 1, 0.6f, 1.6f);

        camera("Player Camera", 400, 1, Color::clear());
        camera("Past Camera", -100, 2, Color::black());
        camera("Past Foreground Camera", 300, 3, Color::clear());
        camera("Present Foreground Camera", 200, 4, Color::clear());
        compositor = &camera("Present Camera", 0, 5, Color::black()).addComponent<Veskal::CameraShader>();
        output = &camera("Output", 1000, 10, Color::black()).addComponent<Veskal::cam_placeholder>();
        for (int i = 0; i < 20; ++i) engine->step(); // the opening darkness clears
        compositor->IsLampOn(true);
        compositor->Angle = 20;
        compositor->MaskShift({0.1f, 0.05f});
        for (int i = 0; i < 10; ++i) engine->step();
    }

    // Holds the blend in the middle of a time jump, where both layers and both foregrounds are mixed.
    void midJump() {
        compositor->Teleport(nullptr);
        compositor->teleportLerper.Set(0.3f);
        compositor->teleportLerper.changeTime = 1e9f;
        engine->step();
    }
};

void BM_LevelFrameFiveCamerasAndComposite(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.engine->step();
    state.counters["drawn"] = level.render->framesDrawn();
}
BENCHMARK(BM_LevelFrameFiveCamerasAndComposite)->Unit(benchmark::kMillisecond);

void BM_LevelFrameMidJump(benchmark::State& state) {
    Level level;
    level.midJump();
    for (auto _ : state) level.engine->step();
}
BENCHMARK(BM_LevelFrameMidJump)->Unit(benchmark::kMillisecond);

// The same frame with the compositor's hook skipped: the five cameras (and the output camera's clear).
void BM_LevelFrameCamerasOnly(benchmark::State& state) {
    Level level;
    level.output->setEnabled(false);
    for (auto _ : state) level.engine->step();
}
BENCHMARK(BM_LevelFrameCamerasOnly)->Unit(benchmark::kMillisecond);

// One pass of the compositor's material alone, over the present's texture (pass 0, the composite) or
// the held frame (pass 1, the pause), into a texture of the screen's size.
void passAlone(benchmark::State& state, int pass, bool midJump) {
    Level level;
    if (midJump) level.midJump();
    RenderTexture out(1280, 720);
    const Material& m = *level.compositor->material;
    RenderTexture* source = pass == 0 ? level.compositor->presentRT.get() : level.compositor->bufferRT.get();
    for (auto _ : state) fullScreenRowPass(source, out, m.prepareRowPass(pass));
}

void BM_CompositePassLampLit(benchmark::State& state) { passAlone(state, 0, false); }
BENCHMARK(BM_CompositePassLampLit)->Unit(benchmark::kMillisecond);

void BM_CompositePassMidJump(benchmark::State& state) { passAlone(state, 0, true); }
BENCHMARK(BM_CompositePassMidJump)->Unit(benchmark::kMillisecond);

void BM_PausePass(benchmark::State& state) { passAlone(state, 1, false); }
BENCHMARK(BM_PausePass)->Unit(benchmark::kMillisecond);

} // namespace
