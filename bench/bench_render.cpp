// Rendering cost: a 1280 x 720 frame of 500 sprites seen by three cameras drawing into screen-sized
// textures, composited by one full-screen pass of a three-input shader onto the screen; the same
// frame headless without pixels; a scene unload; a window showing a frame; a frame of 50 animated
// skeletons.

#include "bench/BenchEngine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelRows.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowPresenter.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::render;

namespace {

struct Stage : benchsupport::ScreenEngine {
    std::shared_ptr<RenderTexture> layers[3];
    std::unique_ptr<Material> composite;

    Stage() : ScreenEngine("render", "Stage") {
        // Half the sprites are 48 x 48 pixel images, half solid squares of the same size on screen.
        auto image = std::make_shared<Texture>(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                image->setPixel(x, y,
                                {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 5), 128,
                                 static_cast<std::uint8_t>((x / 8 + y / 8) % 2 ? 255 : 160)});
        Sprite textured;
        textured.name = "BenchImage";
        textured.pixelsPerUnit = 72; // 720 pixels show 10 units
        textured.width = textured.height = 48.0f / 72;
        textured.texture = image;
        Sprites::add(textured);
        Sprite solid;
        solid.name = "BenchSolid";
        solid.width = solid.height = 48.0f / 72;
        solid.color = Color(0.8f, 0.4f, 0.2f, 1);
        Sprites::add(solid);

        // The present, mixed toward the past by _Blend, under the foreground by its alpha; in 8-bit
        // integers, the row form through the pixel-row helpers and the per-pixel one through their
        // one-pixel forms, which give the same values.
        Shaders::add(Shader{"Bench/Composite",
                            {[](const Material& m) -> FragmentFunction {
                                auto past = m.getTexture("_PastTex");
                                auto fore = m.getTexture("_ForeTex");
                                const int blend = weight255(m.getFloat("_Blend"));
                                return [past, fore, blend](const Fragment& f) {
                                    const Rgba8 mixed = lerp8(toRgba8(f.sampleMain()),
                                                              past->pixels()[past->texelIndex(f.uv)], blend);
                                    return toColor(over8(mixed, fore->pixels()[fore->texelIndex(f.uv)]));
                                };
                            }},
                            {[](const Material& m) -> RowFunction {
                                auto past = m.getTexture("_PastTex");
                                auto fore = m.getTexture("_ForeTex");
                                const int blend = weight255(m.getFloat("_Blend"));
                                return [past, fore, blend](const RowFragment& r) {
                                    const Rgba8 *a = r.read(r.main), *b = r.read(past.get()),
                                                *c = r.read(fore.get());
                                    if (!a || !b || !c) return;
                                    lerpOverRow(a, b, blend, c, r.out, r.width);
                                };
                            }}});
        composite = std::make_unique<Material>("Bench/Composite");

        const float ys[3] = {0, -40, 40};
        for (int cam = 0; cam < 3; ++cam) {
            layers[cam] = RenderTexture::create(1280, 720, 24);
            GameObject& g = GameObject::create("Camera" + std::to_string(cam));
            g.transform().setPosition({0, ys[cam], -10});
            auto& c = g.addComponent<Camera>();
            c.orthographicSize = 5;
            c.depth = static_cast<float>(cam);
            c.backgroundColor = cam == 2 ? Color::clear() : Color(0.1f, 0.1f, 0.2f, 1);
            c.setTargetTexture(layers[cam]);
        }
        composite->setTexture("_PastTex", layers[1]);
        composite->setTexture("_ForeTex", layers[2]);
        composite->setFloat("_Blend", 0.3f);
        GameObject& out = GameObject::create("Output");
        out.transform().setPosition({0, 1000, -10});
        auto& oc = out.addComponent<Camera>();
        oc.depth = 10;
        oc.addPostRender([this](RenderTexture&, RenderTexture& destination) {
            Graphics::blit(layers[0].get(), &destination, composite.get(), 0);
        });

        for (int i = 0; i < 500; ++i) {
            GameObject& g = GameObject::create("Sprite");
            const float y = ys[i % 3] + static_cast<float>((i * 7) % 9) - 4;
            const float x = static_cast<float>((i * 13) % 17) - 8;
            g.transform().setPosition({x, y, 0});
            g.transform().setEulerZ(static_cast<float>(i % 4 == 0 ? i % 90 : 0));
            auto& r = g.addComponent<SpriteRenderer>();
            r.setSprite(i % 2 ? "BenchImage" : "BenchSolid");
            r.sortingOrder = i % 5;
            r.setColor({1, 1, 1, i % 3 == 0 ? 0.7f : 1.0f});
        }
        engine->step();
    }
};

void BM_Frame500SpritesThreeCamerasComposite(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) stage.engine->step();
    state.counters["drawn"] = stage.render->framesDrawn();
}
BENCHMARK(BM_Frame500SpritesThreeCamerasComposite)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameNoPixels(benchmark::State& state) {
    Stage stage;
    stage.render->setAlwaysDraw(false);
    for (auto _ : state) stage.engine->step();
}
BENCHMARK(BM_HeadlessFrameNoPixels)->Unit(benchmark::kMicrosecond);

// Unloading a scene of 20,000 sprites: every renderer leaves the render system's list.
void BM_Unload20000Sprites(benchmark::State& state) {
    Stage stage;
    stage.render->setAlwaysDraw(false);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = "Crowd" + std::to_string(round++);
        SceneManager::setActiveScene(&SceneManager::createScene(name));
        for (int i = 0; i < 20000; ++i)
            GameObject::create("Sprite").addComponent<SpriteRenderer>().setSprite("BenchSolid");
        stage.engine->step();
        state.ResumeTiming();
        SceneManager::unloadSceneAsync(name);
        stage.engine->step();
    }
}
BENCHMARK(BM_Unload20000Sprites)->Unit(benchmark::kMillisecond)->Iterations(5);

// Showing a 1280 x 720 frame in a window (upload, the flip of the rows, present); needs a display,
// such as xvfb-run's.
void BM_WindowShows720pFrame(benchmark::State& state) {
    if (!displayAvailable()) {
        state.SkipWithError("no display");
        return;
    }
    Stage stage;                      // the clock the pacing reads
    Time::setTargetFrameRate(100000); // pacing out of the way
    WindowPresenter window(nullptr);
    std::string error;
    if (!window.open("bench", 1280, 720, false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Texture frame(1280, 720);
    frame.fill(Color(0.2f, 0.4f, 0.6f, 1));
    for (auto _ : state) window.present(frame, 0);
}
BENCHMARK(BM_WindowShows720pFrame)->Unit(benchmark::kMillisecond);

// Skeleton data of 30 bones (a root and three chains of 29 more) with 20 slots, each showing a region
// of 0.3 x 0.3 units (a flat colour, every fourth a sprite), and one looping animation that turns
// every bone of the chains.
std::shared_ptr<const anim::SkeletonData> benchSkeleton() {
    nlohmann::json bones = nlohmann::json::array({{{"name", "b0"}}});
    nlohmann::json turns = nlohmann::json::object();
    for (int i = 1; i < 30; ++i) {
        const std::string parent = i <= 3 ? "b0" : "b" + std::to_string(i - 3);
        bones.push_back({{"name", "b" + std::to_string(i)},
                         {"parent", parent},
                         {"x", 0.12f * (i % 3) - 0.12f},
                         {"y", 0.15f},
                         {"rotation", (i % 3 - 1) * 8}});
        turns["b" + std::to_string(i)] = {
            {"rotate",
             {{{"time", 0}, {"angle", 0}}, {{"time", 0.5}, {"angle", 15}}, {{"time", 1}, {"angle", 0}}}}};
    }
    nlohmann::json slots = nlohmann::json::array();
    nlohmann::json regions = nlohmann::json::object();
    for (int i = 0; i < 20; ++i) {
        const std::string name = "r" + std::to_string(i);
        slots.push_back({{"name", name}, {"bone", "b" + std::to_string(i + 10)}, {"attachment", name}});
        nlohmann::json region = {{"width", 0.3},
                                 {"height", 0.3},
                                 {"rotation", i * 9},
                                 {"color", {{"r", 0.3 + i * 0.03}, {"g", 0.5}, {"b", 0.8 - i * 0.03}}}};
        if (i % 4 == 0) region["sprite"] = "BenchImage";
        regions[name] = region;
    }
    const nlohmann::json file = {{"bones", bones},
                                 {"slots", slots},
                                 {"attachments", regions},
                                 {"animations", {{{"name", "sway"}, {"duration", 1}, {"bones", turns}}}}};
    return anim::SkeletonData::fromJson(file, "bench");
}

// 50 skeletons of 30 bones and 20 regions each, animated, on a 1280 x 720 screen seen by one camera:
// the whole frame (animation, world poses, bounds, visibility, drawing).
void BM_Frame50Skeletons(benchmark::State& state) {
    Stage stage;
    SceneManager::setActiveScene(&SceneManager::createScene("Skeletons"));
    SceneManager::unloadSceneAsync("Stage"); // the sprite stage stays out of this figure
    stage.engine->step();
    GameObject& eye = GameObject::create("Eye");
    eye.transform().setPosition({0, 0, -10});
    eye.addComponent<Camera>().orthographicSize = 5;
    const auto data = benchSkeleton();
    for (int i = 0; i < 50; ++i) {
        GameObject& g = GameObject::create("Skeleton");
        g.transform().setPosition({-8 + (i % 10) * 1.8f, -4 + (i / 10) * 2.0f, 0});
        auto& skeleton = g.addComponent<anim::SkeletonAnimation>();
        skeleton.animationName = "sway";
        skeleton.initialize(data);
        g.addComponent<MeshRenderer>();
    }
    for (auto _ : state) stage.engine->step();
    state.counters["drawn"] = stage.render->framesDrawn();
}
BENCHMARK(BM_Frame50Skeletons)->Unit(benchmark::kMillisecond);

} // namespace
