// Engine core costs: a frame per updating component, loading a large scene file, resolving a Ref.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"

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
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerUpdatingComponent)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
    for (int i = 0; i < state.range(0); ++i) refs.emplace_back(&GameObject::create("O").addComponent<Spinner>());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refs[i].get());
        if (++i == refs.size()) i = 0;
    }
}
BENCHMARK(BM_RefResolve)->Arg(100)->Arg(100000);

} // namespace
