#pragma once
// The engine instance: owns the world, the scenes and the clock, and runs frames in the fixed order.

#include "engine/core/Assert.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class StateHasher;

struct EngineOptions {
    std::string dataDir = "data";
    std::string userDir; // empty: TIMELAMP_DATA_DIR, XDG_DATA_HOME or ~/.local/share
    std::string logFile; // empty: <user root>/timelamp.log
    std::uint32_t seed = 0;
    bool headless = true;
    bool network = false; // outside requests allowed (HTTP): only the program's windowed runs, never a replay
    bool logToFile = true;
    // Both above 0: a headless run shows a fixed virtual display of this size, which no resolution
    // change moves, so that its frames do not depend on stored settings.
    int fixedScreenWidth = 0;
    int fixedScreenHeight = 0;
};

// A module that takes part in the frame (physics, input, audio, rendering). Hooks default to nothing.
class System {
public:
    virtual ~System() = default;
    // Once, after every module of the engine exists and before the first frame: wires the seams this
    // module gives the others (a function, a size, an event source), so that no frame has to probe.
    virtual void connect() {}
    // Step 2: platform events or scripted input become this frame's input state.
    virtual void input() {}
    // Step 3: one physics step and its contact callbacks, after the fixed updates.
    virtual void fixedStep() {}
    // Step 8: the audio middleware's update.
    virtual void audio() {}
    // Step 9: cameras draw, post-render hooks, visibility callbacks.
    virtual void render() {}
    // Called once when the engine shuts down, before the objects are destroyed.
    virtual void shutdown() {}
    // Adds the module's own state to a state hash (engine/core/StateHash.h), in a fixed order.
    virtual void hashState(StateHasher&) const {}
};

// A module registers a factory for its System; every engine creates one of each, in order.
struct ModuleRegistration {
    const char* name;
    int order;
    std::unique_ptr<System> (*create)(class Engine&);
};

class Modules {
public:
    // Registers a module (from a static initialiser; see ENGINE_MODULE).
    static bool add(ModuleRegistration registration);
    static const std::vector<ModuleRegistration>& all();
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // Runs one frame of `unscaledStep` seconds; with no argument the headless step (1 / target rate).
    void step();
    void step(double unscaledStep);
    // Runs frames until `count` have run or a quit was requested.
    void runFrames(int count);

    // Adds a frame participant; lower order runs first within each phase. Not owned.
    void addSystem(System* system, int order = 0);
    void removeSystem(System* system);
    // The frame participants (module systems and added ones), in frame order.
    std::vector<System*> systems() const {
        std::vector<System*> out;
        for (const auto& e : systems_) out.push_back(e.system);
        return out;
    }
    // The module system of type T created by this engine, or null. Components ask for their module on
    // every add and removal, so once every module exists the answer is kept per type.
    template <class T>
    T* system() const {
        const std::type_info* type = &typeid(T);
        if (modulesFixed_)
            for (const auto& f : found_)
                if (f.type == type) return static_cast<T*>(f.system);
        T* t = nullptr;
        for (const auto& m : modules_)
            if ((t = dynamic_cast<T*>(m.get()))) break;
        if (modulesFixed_) found_.push_back({type, t});
        return t;
    }

    // The module system of type T of the running engine, on the main thread; both must exist (asserted).
    template <class T>
    static T& currentSystem() {
        ENGINE_ASSERT_MAIN_THREAD();
        ENGINE_ASSERT(currentOrNull() != nullptr);
        T* t = current().system<T>();
        ENGINE_ASSERT(t != nullptr);
        return *t;
    }

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Clock& clock() { return clock_; }
    const EngineOptions& options() const { return options_; }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    EngineOptions options_;
    Clock clock_;
    World world_;
    SceneManager scenes_;
    struct Entry {
        int order;
        System* system;
    };
    std::vector<Entry> systems_;
    std::vector<std::unique_ptr<System>> modules_;
    struct Found {
        const std::type_info* type;
        void* system; // the T* of system<T>, or null
    };
    mutable std::vector<Found> found_;
    bool modulesFixed_ = false; // every module exists and none has gone yet
    bool quitRequested_ = false;
};

#define ENGINE_MODULE_CAT2(a, b) a##b
#define ENGINE_MODULE_CAT(a, b) ENGINE_MODULE_CAT2(a, b)
// Registers a module system type: `ENGINE_MODULE(PhysicsSystem, 100)` in the module's .cpp. The type
// is constructed from the Engine& and takes part in every frame with the given order.
#define ENGINE_MODULE(Type, order)                                                                           \
    static const bool ENGINE_MODULE_CAT(engineModule_, __LINE__) =                                           \
        ::engine::Modules::add({#Type, order, [](::engine::Engine& e) -> std::unique_ptr<::engine::System> { \
                                    return std::make_unique<Type>(e);                                        \
                                }});

} // namespace engine
