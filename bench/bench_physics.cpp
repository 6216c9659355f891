// 2D physics costs: one fixed step with its contact callbacks in a busy scene, a resting level's step
// beside a bare Box2D world with the same bodies, removal of many colliders, and a batch of ray casts.

#include "bench/BenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsSystem.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>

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

// The benchmarks' engine with its physics at hand.
struct BenchEngine : benchsupport::BenchEngine {
    PhysicsSystem* physics = nullptr;

    BenchEngine() : benchsupport::BenchEngine("physics") { physics = engine->system<PhysicsSystem>(); }
};

// An arena of 1,000 static boxes (walls and a grid of pegs), 100 static triggers and 200 bouncing balls.
struct Arena : BenchEngine {
    Arena() {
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
                solid({-43.5f + 3 * static_cast<float>(ix), -43.5f + 3 * static_cast<float>(iy)},
                      {0.5f, 0.5f});
        for (int i = 0; i < 100; ++i) {
            GameObject& g = GameObject::create("Trigger");
            g.transform().setPosition({-45 + 9 * static_cast<float>(i % 10) + 1.5f,
                                       -45 + 9 * static_cast<float>(i / 10) + 1.5f, 0});
            auto& c = g.addComponent<BoxCollider2D>();
            c.size = {2, 2};
            c.isTrigger = true;
            g.addComponent<ContactCounter>();
        }
        for (int i = 0; i < 200; ++i) {
            GameObject& g = GameObject::create("Ball");
            g.transform().setPosition(
                {-42 + 3 * static_cast<float>(i % 28), -42 + 6 * static_cast<float>(i / 28), 0});
            auto& rb = g.addComponent<Body2D>();
            rb.setVelocity({Random::range(-5.0f, 5.0f), Random::range(-5.0f, 5.0f)});
            auto& c = g.addComponent<CircleCollider2D>();
            c.radius = 0.4f;
            c.material = {0, 1};
            g.addComponent<ContactCounter>();
        }
        for (int i = 0; i < 100; ++i) physics->fixedStep(); // let the balls spread and contacts settle
    }
};

void BM_FixedStep(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.physics->fixedStep();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMillisecond);

// A resting grey-box level: a floor of 1,000 static tiles, 100 static triggers above it and 200 dynamic
// crates lying on it, the same shapes for the engine and for a bare Box2D world.
// Awake bodies of a world: 0 when the level is resting as it should.
int awakeBodies(const b2World& world) {
    int n = 0;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        n += b->IsAwake() && b->GetType() != b2_staticBody;
    return n;
}

struct LevelShape {
    Vector2 position;
    Vector2 size;
    enum class Kind { Solid, Trigger, Crate } kind;
};

std::vector<LevelShape> restingLevel() {
    std::vector<LevelShape> shapes;
    for (int i = 0; i < 1000; ++i)
        shapes.push_back({{static_cast<float>(i), 0}, {1, 1}, LevelShape::Kind::Solid});
    for (int i = 0; i < 100; ++i)
        shapes.push_back({{10 * static_cast<float>(i) + 2.5f, 3}, {2, 2}, LevelShape::Kind::Trigger});
    for (int i = 0; i < 200; ++i)
        shapes.push_back({{5 * static_cast<float>(i), 0.9f}, {0.8f, 0.8f}, LevelShape::Kind::Crate});
    return shapes;
}

constexpr int settleSteps = 150; // every crate is asleep well before this

struct EngineLevel : BenchEngine {
    EngineLevel() {
        SceneManager::createScene("Level");
        for (const LevelShape& s : restingLevel()) {
            GameObject& g = GameObject::create("Shape");
            g.transform().setPosition({s.position.x, s.position.y, 0});
            if (s.kind == LevelShape::Kind::Crate) g.addComponent<Body2D>();
            auto& c = g.addComponent<BoxCollider2D>();
            c.size = s.size;
            c.isTrigger = s.kind == LevelShape::Kind::Trigger;
        }
        for (int i = 0; i < settleSteps; ++i) physics->fixedStep();
    }
};

struct BareLevel {
    b2World world{{0, -9.81f}};

    BareLevel() {
        for (const LevelShape& s : restingLevel()) {
            b2BodyDef bd;
            bd.type = s.kind == LevelShape::Kind::Crate ? b2_dynamicBody : b2_staticBody;
            bd.position = {s.position.x, s.position.y};
            b2PolygonShape box;
            box.SetAsBox(s.size.x / 2, s.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.isSensor = s.kind == LevelShape::Kind::Trigger;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        for (int i = 0; i < settleSteps; ++i) step();
    }
    void step() { world.Step(0.02f, 8, 3); }
};

// The engine's physics step and a bare Box2D step of the same resting level, timed side by side;
// "ratio" is the engine's time over the bare world's.
void BM_RestingLevelStep(benchmark::State& state) {
    EngineLevel level;
    BareLevel bare;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.physics->fixedStep();
        const auto t1 = Clock::now();
        bare.step();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(theirs).count() / n;
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
    state.counters["engine_awake"] = awakeBodies(level.physics->impl().world);
    state.counters["bare_awake"] = awakeBodies(bare.world);
}
BENCHMARK(BM_RestingLevelStep)->Unit(benchmark::kMicrosecond);

// 20,000 registered colliders without contacts, spread out like a level's sprites.
std::vector<GameObject*> manyColliders(BenchEngine& bench) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 20000; ++i) {
        GameObject& g = GameObject::create("Sprite");
        g.transform().setPosition({static_cast<float>(i % 200) * 2, static_cast<float>(i / 200) * 2, 0});
        g.addComponent<BoxCollider2D>();
        objects.push_back(&g);
    }
    bench.physics->fixedStep();
    return objects;
}

// Destroying 20,000 colliders in creation order, as a scene unload does (object bookkeeping included).
void BM_Destroy20kColliders(benchmark::State& state) {
    BenchEngine bench;
    SceneManager::createScene("Doomed");
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<GameObject*> objects = manyColliders(bench);
        state.ResumeTiming();
        for (GameObject* g : objects) destroyImmediate(*g);
        state.PauseTiming();
        bench.engine->step(); // frees the destroyed objects
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Destroy20kColliders)->Unit(benchmark::kMillisecond);

// The physics system's share of that: taking 20,000 colliders out of the world in creation order.
void BM_Remove20kCollidersFromPhysics(benchmark::State& state) {
    BenchEngine bench;
    SceneManager::createScene("Doomed");
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<GameObject*> objects = manyColliders(bench);
        state.ResumeTiming();
        for (GameObject* g : objects) bench.physics->impl().removeCollider(*g->getComponent<BoxCollider2D>());
        bench.physics->sync();
        state.PauseTiming();
        for (GameObject* g : objects) destroyImmediate(*g);
        bench.engine->step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Remove20kCollidersFromPhysics)->Unit(benchmark::kMillisecond);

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
