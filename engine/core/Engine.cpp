/*
 * Runs an engine from construction, which creates the registered modules in order and then
 * connects them, through frames that advance the clock and walk the phases, to destruction, which
 * frees the modules last. Modules and added systems share one list sorted by order.
 */
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
Engine* g_engine = nullptr;

// A function-local static exists as soon as the first static initialiser adds a module, whatever
// order the source files initialise in.
std::vector<ModuleRegistration>& registry() {
    static std::vector<ModuleRegistration> r;
    return r;
}
} // namespace

bool Modules::add(ModuleRegistration registration) {
    auto& r = registry();
    auto it = std::upper_bound(
        r.begin(), r.end(), registration,
        [](const ModuleRegistration& a, const ModuleRegistration& b) { return a.order < b.order; });
    r.insert(it, registration);
    return true;
}

const std::vector<ModuleRegistration>& Modules::all() { return registry(); }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    g_engine = this;
    Time::bind(&clock_);
    Log::setFrame(0);
    Random::seed(options_.seed);
    for (const auto& m : Modules::all()) {
        modules_.push_back(m.create(*this));
        addSystem(modules_.back().get(), m.order);
    }
    // Once this is set, system<T>() caches its answers, null included; set any earlier, it could
    // keep a null for a module created later.
    modulesFixed_ = true;
    for (const auto& m : modules_) m->connect();
}

Engine::~Engine() {
    std::vector<Entry> systems = systems_;
    for (auto& e : systems) e.system->shutdown();
    systems_.clear();
    // Tear the scenes down with their lifecycle calls, then free everything.
    std::vector<Scene*> scenes = SceneManager::loadedScenes();
    for (Scene* s : scenes) {
        std::vector<GameObject*> roots = s->rootGameObjects();
        for (GameObject* r : roots) world_.destroyImmediate(*r);
    }
    world_.endOfFrame();
    // Modules go after the objects, whose onDestroy may still talk to them.
    modulesFixed_ = false;
    // found_ holds raw pointers into the modules, so it is emptied before they go, last created
    // first.
    found_.clear();
    while (!modules_.empty()) modules_.pop_back();
    Time::bind(nullptr);
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::current() { return *g_engine; }
Engine* Engine::currentOrNull() { return g_engine; }

void Engine::addSystem(System* system, int order) {
    Entry e{order, system};
    auto it = std::upper_bound(systems_.begin(), systems_.end(), e,
                               [](const Entry& a, const Entry& b) { return a.order < b.order; });
    systems_.insert(it, e);
}

void Engine::removeSystem(System* system) {
    std::erase_if(systems_, [&](const Entry& e) { return e.system == system; });
}

void Engine::step() { step(Time::headlessFrameStep()); }

void Engine::step(double unscaledStep) {
    // The frame works on a copy, so additions and removals take effect in the next frame; a system
    // removed meanwhile must stay alive until this one ends.
    std::vector<Entry> systems = systems_;
    Clock& c = clock_;

    // Advance the clocks. A long frame is cut to the maximum step, so fixed steps cannot pile up.
    ++c.frameCount;
    Log::setFrame(c.frameCount);
    double dt = std::min(unscaledStep, static_cast<double>(c.maximumDeltaTime));
    c.unscaledDeltaTime = static_cast<float>(dt);
    c.unscaledTime += dt;
    c.realtime += unscaledStep;
    c.deltaTime = static_cast<float>(dt * c.timeScale);
    c.time += dt * c.timeScale;

    // 1. Scene operations.
    scenes_.update();
    // 2. Input.
    for (auto& e : systems) e.system->input();
    // 3. Fixed steps, as many as have accrued on scaled time.
    const double fixed = c.fixedDeltaTime;
    // The remainder carries over: with a fixed step of 0.02 and fixedTime at 0, a time of 0.05
    // runs two steps and leaves 0.01. The 1e-9 keeps rounding from delaying a step that is due.
    while (c.fixedTime + fixed <= c.time + 1e-9) {
        c.fixedTime += fixed;
        c.inFixedStep = true;
        world_.fixedUpdate();
        for (auto& e : systems) e.system->fixedStep();
        world_.resumeFixedRoutines();
        c.inFixedStep = false;
    }
    // 4. Start.
    world_.startPending();
    // 5. Update.
    world_.update();
    // 6. Routines.
    world_.resumeFrameRoutines();
    // 7. Late update.
    world_.lateUpdate();
    // 8. Audio.
    for (auto& e : systems) e.system->audio();
    // 9. Rendering.
    for (auto& e : systems) e.system->render();
    // 10. End of frame.
    world_.endOfFrame();
    scenes_.endOfFrame();
}

void Engine::runFrames(int count) {
    // A quit is tested between frames, so the frame that requests it still completes.
    for (int i = 0; i < count && !quitRequested_; ++i) step();
}

} // namespace engine
