// Engine core costs: a frame per updating component, a frame of objects that do not update, unloading
// a large scene, the first frame of a large scene, loading a large scene file, resolving a Ref.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

struct Spinner : Component {
    ENGINE_COMPONENT(Spinner, Component)
    float angle = 0;
    ENGINE_FIELDS(angle)
    void update() override { angle += 1.0f; }
};
ENGINE_REGISTER(Spinner)

// Data and lifecycle calls, but no per-frame call.
struct Marker : Component {
    ENGINE_COMPONENT(Marker, Component)
    int value = 0;
    ENGINE_FIELDS(value)
    void start() override { ++value; }
};
ENGINE_REGISTER(Marker)

// A data folder of its own, with a scene of `count` objects.
struct BenchData {
    std::filesystem::path root;

    explicit BenchData(int count) {
        root = std::filesystem::temp_directory_path() / ("timelamp-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "project");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "project/build.json") << R"({"scenes":["Big"]})";
        std::ofstream(root / "project/tags.json") << "{}";
        std::ofstream(root / "project/physics.json") << "{}";
        std::ofstream scene(root / "scenes/Big.json");
        scene << R"({"objects":[)";
        for (int i = 0; i < count; ++i) {
            scene << (i ? "," : "") << R"({"id":)" << (i + 1) << R"(,"name":"O)" << i
                  << R"(","transform":{"position":{"x":)" << i
                  << R"(,"y":0,"z":0}},"components":[{"type":"Spinner","fields":{"angle":1.5}}]})";
        }
        scene << "]}";
    }
    ~BenchData() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

EngineOptions quietOptions(const std::string& data, const std::string& user) {
    Log::setEcho(false);
    EngineOptions o;
    o.dataDir = data;
    o.userDir = user;
    o.logToFile = false;
    return o;
}

void BM_FramePerUpdatingComponent(benchmark::State& state) {
    BenchData data(0);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    SceneManager::createScene("Bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::create("O").addComponent<Spinner>();
    engine.step();
    for (auto _ : state) engine.step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerUpdatingComponent)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with objects whose components never update: the engine should not notice them, nor
// should the camera's visibility pass or the canvas' layout and drawing, which only see their own.
void BM_FrameOfObjectsThatDoNotUpdate(benchmark::State& state) {
    BenchData data(0);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    SceneManager::createScene("Bench");
    GameObject::create("Camera").addComponent<render::Camera>();
    GameObject& canvas = GameObject::create("Canvas");
    canvas.addComponent<ui::Canvas>();
    GameObject& panel = GameObject::create("Panel");
    panel.transform().setParent(&canvas.transform());
    panel.addComponent<ui::Image>();
    for (int i = 0; i < state.range(0); ++i) GameObject::create("O").addComponent<Marker>();
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_FrameOfObjectsThatDoNotUpdate)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The frame that unloads a scene of 20,000 objects, freeing included: with a sprite renderer and a box
// collider each (arg 1), or with a core component only (arg 0), which is what the core alone costs.
void BM_UnloadScene20k(benchmark::State& state) {
    BenchData data(0);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    SceneManager::createScene("Stage");
    const bool sprites = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::setActiveScene(&SceneManager::createScene("Big"));
        for (int i = 0; i < 20000; ++i) {
            GameObject& g = GameObject::create("O");
            g.transform().setPosition({static_cast<float>(i % 200), static_cast<float>(i / 200), 0});
            if (sprites) {
                g.addComponent<render::SpriteRenderer>();
                g.addComponent<physics::BoxCollider2D>();
            } else {
                g.addComponent<Marker>();
            }
        }
        engine.step();
        SceneManager::unloadSceneAsync("Big");
        state.ResumeTiming();
        engine.step();
    }
}
BENCHMARK(BM_UnloadScene20k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first frame of a new scene of 20,000 objects, whose components all start in it.
void BM_FirstFrameOf20kObjects(benchmark::State& state) {
    BenchData data(0);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    SceneManager::createScene("Stage");
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::setActiveScene(&SceneManager::createScene("Big"));
        for (int i = 0; i < 20000; ++i) GameObject::create("O").addComponent<Marker>();
        state.ResumeTiming();
        engine.step();
        state.PauseTiming();
        SceneManager::unloadSceneAsync("Big");
        engine.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameOf20kObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadSceneFile10k(benchmark::State& state) {
    BenchData data(10000);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    for (auto _ : state) {
        Scene* s = SceneManager::loadScene("Big");
        benchmark::DoNotOptimize(s);
        state.PauseTiming();
        engine.step(); // frees the previous copy
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile10k)->Unit(benchmark::kMillisecond);

void BM_RefResolve(benchmark::State& state) {
    BenchData data(0);
    Engine engine(quietOptions(data.root.string(), (data.root / "user").string()));
    SceneManager::createScene("Bench");
    std::vector<Ref<Spinner>> refs;
    for (int i = 0; i < state.range(0); ++i)
        refs.emplace_back(&GameObject::create("O").addComponent<Spinner>());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refs[i].get());
        if (++i == refs.size()) i = 0;
    }
}
BENCHMARK(BM_RefResolve)->Arg(100)->Arg(100000);

} // namespace
