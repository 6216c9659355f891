// 2D physics costs: one fixed step with its contact callbacks in a busy scene, and a batch of ray casts.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Body2D.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace engine;
using namespace engine::physics;

namespace {

struct ContactCounter : Component {
    ENGINE_COMPONENT(ContactCounter, Component)
    long count = 0;
    void onTriggerEnter(Collider2D&) override { ++count; }
    void onTriggerStay(Collider2D&) override { ++count; }
    void onTriggerExit(Collider2D&) override { ++count; }
    void onCollisionEnter(const Collision2D&) override { ++count; }
    void onCollisionExit(const Collision2D&) override { ++count; }
};
ENGINE_REGISTER(ContactCounter)

// An arena of 1,000 static boxes (walls and a grid of pegs), 100 static triggers and 200 bouncing balls.
struct Arena {
    std::filesystem::path userDir;
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;

    Arena() {
        Log::setEcho(false);
        userDir = std::filesystem::temp_directory_path() / ("timelamp-bench-physics-" + std::to_string(::getpid()));
        EngineOptions o;
        o.dataDir = std::string(TIMELAMP_SOURCE_DIR) + "/data";
        o.userDir = userDir.string();
        o.logToFile = false;
        engine = std::make_unique<Engine>(o);
        physics = engine->system<PhysicsSystem>();
        SceneManager::createScene("Arena");
        auto solid = [](Vector2 p, Vector2 size) {
            GameObject& g = GameObject::create("Static");
            g.transform().setPosition({p.x, p.y, 0});
            g.addComponent<BoxCollider2D>().size = size;
        };
        for (int i = 0; i < 25; ++i) {
            const float t = -48 + 4 * static_cast<float>(i);
            solid({t, -50}, {4, 1});
            solid({t, 50}, {4, 1});
            solid({-50, t}, {1, 4});
            solid({50, t}, {1, 4});
        }
        for (int ix = 0; ix < 30; ++ix)
            for (int iy = 0; iy < 30; ++iy)
                solid({-43.5f + 3 * static_cast<float>(ix), -43.5f + 3 * static_cast<float>(iy)}, {0.5f, 0.5f});
        for (int i = 0; i < 100; ++i) {
            GameObject& g = GameObject::create("Trigger");
            g.transform().setPosition({-45 + 9 * static_cast<float>(i % 10) + 1.5f, -45 + 9 * static_cast<float>(i / 10) + 1.5f, 0});
            auto& c = g.addComponent<BoxCollider2D>();
            c.size = {2, 2};
            c.isTrigger = true;
            g.addComponent<ContactCounter>();
        }
        for (int i = 0; i < 200; ++i) {
            GameObject& g = GameObject::create("Ball");
            g.transform().setPosition({-42 + 3 * static_cast<float>(i % 28), -42 + 6 * static_cast<float>(i / 28), 0});
            auto& rb = g.addComponent<Body2D>();
            rb.setVelocity({Random::range(-5.0f, 5.0f), Random::range(-5.0f, 5.0f)});
            auto& c = g.addComponent<CircleCollider2D>();
            c.radius = 0.4f;
            c.material = {0, 1};
            g.addComponent<ContactCounter>();
        }
        for (int i = 0; i < 100; ++i) physics->fixedStep(); // let the balls spread and contacts settle
    }

    ~Arena() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(userDir, ec);
    }
};

void BM_FixedStep(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.physics->fixedStep();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMillisecond);

void BM_RayCasts10k(benchmark::State& state) {
    Arena arena;
    std::vector<std::pair<Vector2, Vector2>> rays;
    for (int i = 0; i < 10000; ++i)
        rays.emplace_back(Vector2{Random::range(-45.0f, 45.0f), Random::range(-45.0f, 45.0f)},
                          Vector2{Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)});
    for (auto _ : state) {
        int hits = 0;
        for (const auto& [o, d] : rays) hits += Physics2D::raycast(o, d, 20) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RayCasts10k)->Unit(benchmark::kMillisecond);

} // namespace
