#pragma once
// The object runtime: lifecycle calls, the per-frame component lists, destruction and routines.

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
struct RoutineState;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine.
    static World& current();
    static World* currentOrNull();

    // Puts detached roots into a scene and runs awake/onEnable for what is active.
    void attach(const std::vector<GameObject*>& roots, Scene& scene);
    // Frees detached objects without any lifecycle call (a loader that failed).
    static void destroyDetached(const std::vector<GameObject*>& roots);

    // Destroys at the end of the frame, or once `delay` scaled seconds have passed.
    void destroy(Object& object, float delay = 0);
    // Destroys now: onDisable and onDestroy run, Refs read null; memory is freed at the end of the frame.
    void destroyImmediate(Object& object);

    // Phases of the frame.
    void fixedUpdate();
    void startPending();
    void update();
    void lateUpdate();
    void resumeFrameRoutines();
    void resumeFixedRoutines();
    // End-of-frame routines, then due destructions, then freeing.
    void endOfFrame();

    // Application events to every component of active objects.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    void sendApplicationQuit();

    // Lifecycle plumbing used by GameObject and Component.
    void componentAdded(Component& c);
    void enabledChanged(Component& c);
    void refreshActive(GameObject& g);
    std::uint64_t nextSequence() { return ++sequence_; }

    // Routines.
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesOf(const Component& owner);
    bool routineRunning(std::uint64_t id) const;
    RoutineState* routine(std::uint64_t id) const;
    std::size_t routineCount() const { return routines_.size(); }

private:
    friend struct RoutineState;
    friend struct RoutineOps;

    struct Entry {
        int order;
        std::uint64_t sequence;
        Component* component;
        // By execution order of the type, then creation.
        bool operator<(const Entry& o) const {
            return order != o.order ? order < o.order : sequence < o.sequence;
        }
    };
    // The components of one listed call, sorted by (execution order, creation); a component that
    // leaves is nulled in place through its slot, so removal is constant time.
    struct CallList {
        std::vector<Entry> entries;
        std::size_t holes = 0;
    };

    static bool shouldBeActive(const GameObject& g);
    // Marks g and every descendant that will be active as active and awaiting activation.
    void markActive(GameObject& g);
    // Runs awake and enable for a marked object, then for its children.
    void activateObject(GameObject& g);
    void deactivateObject(GameObject& g);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void unlist(Component& c);
    void mergePending();
    void mergeInto(std::size_t list, std::vector<Entry>& added);
    void compact(std::size_t list);
    template <class F>
    void forEachListed(Callback call, F&& f);
    void destroyObjectNow(GameObject& g);
    void destroyComponentNow(Component& c);
    void freeGraveyard();
    void finishRoutine(RoutineState& s);
    void resume(RoutineState& s);

    std::array<CallList, kListedCallbackCount> lists_;
    std::vector<Component*> pendingAdd_; // listed since the last merge; nulled when they leave
    int iterating_ = 0;                  // phases running; the lists keep their shape meanwhile
    std::vector<Ref<Component>> pendingStart_;
    struct PendingDestroy {
        ObjectId id;
        double dueTime;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<GameObject*> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::uint64_t sequence_ = 0;
    bool freeing_ = false;

    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::vector<std::uint64_t> routineOrder_; // start order, for a stable resume order; may hold ended ids
    std::size_t endedInOrder_ = 0;            // ended ids still in routineOrder_
    std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> routinesByOwner_;
    std::uint64_t lastRoutineId_ = 0;
};

} // namespace engine
