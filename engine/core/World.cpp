#include "engine/core/World.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {
namespace {

World* g_current = nullptr;

// The per-frame list of a listed call.
constexpr std::size_t listOf(Callback call) {
    std::size_t k = 0;
    while (kListedCallbacks[k] != call) ++k;
    return k;
}

// The lists a type with these overrides joins, one bit per list.
std::uint8_t listsOf(CallbackMask callbacks) {
    std::uint8_t lists = 0;
    for (std::size_t k = 0; k < kListedCallbackCount; ++k)
        if (callbacks & callbackBit(kListedCallbacks[k])) lists |= static_cast<std::uint8_t>(1u << k);
    return lists;
}

} // namespace

World::World() { g_current = this; }

World::~World() {
    for (auto& [id, s] : routines_)
        if (s->handle) s->handle.destroy();
    routines_.clear();
    freeGraveyard();
    if (g_current == this) g_current = nullptr;
}

World& World::current() { return *g_current; }
World* World::currentOrNull() { return g_current; }

// ---- activation -------------------------------------------------------------------------------

void World::attach(const std::vector<GameObject*>& roots, Scene& scene) {
    ENGINE_ASSERT_MAIN_THREAD();
    for (GameObject* r : roots) {
        r->forEachInSubtree([&](GameObject& g) { g.scene_ = &scene; });
        if (!r->transform().parent()) scene.addRoot(*r);
    }
    // Every object that comes in active is active before the first awake runs, as in a scene that
    // is loaded: an awake that looks up another object of the scene finds it, awakened or not.
    for (GameObject* r : roots)
        if (shouldBeActive(*r) && !r->activeInHierarchy_) markActive(*r);
    for (GameObject* r : roots) {
        if (r->activating_)
            activateObject(*r);
        else
            refreshActive(*r);
    }
}

void World::destroyDetached(const std::vector<GameObject*>& roots) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Every Ref into the trees reads null before the first destructor runs, so none reaches an
    // object that is half torn down.
    for (GameObject* r : roots)
        r->forEachInSubtree([](GameObject& o) {
            for (auto& c : o.components_) c->invalidate();
            o.invalidate();
        });
    for (GameObject* r : roots) {
        if (Transform* p = r->transform().parent()) {
            auto& siblings = p->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &r->transform()), siblings.end());
            r->transform().parent_ = nullptr;
        }
        delete r;
    }
}

bool World::shouldBeActive(const GameObject& g) {
    const Transform* parent = g.transform().parent();
    return !g.destroying_ && g.activeSelf_ && g.scene_ &&
           (parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::refreshActive(GameObject& g) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (g.destroying_) return;
    bool active = shouldBeActive(g);
    if (active == g.activeInHierarchy_) return;
    if (active) {
        markActive(g);
        activateObject(g);
    } else {
        deactivateObject(g);
    }
}

void World::markActive(GameObject& g) {
    g.activeInHierarchy_ = true;
    g.activating_ = true;
    for (Transform* t : g.transform().children()) {
        GameObject& child = t->gameObject();
        if (t->alive() && !child.activeInHierarchy_ && shouldBeActive(child)) markActive(child);
    }
}

void World::activateObject(GameObject& g) {
    g.activating_ = false;
    // Components may add components or change activity from their callbacks: index loop, re-checked.
    for (std::size_t i = 0; i < g.components_.size() && g.activeInHierarchy_; ++i) {
        Component& c = *g.components_[i];
        if (!c.alive()) continue;
        if (!c.awakened_) {
            c.awakened_ = true;
            c.awake();
            if (!g.activeInHierarchy_) break;
        }
        if (c.enabled_ && c.alive() && !c.listed_) enableComponent(c);
    }
    if (!g.activeInHierarchy_) return;
    std::vector<Transform*> children = g.transform().children();
    for (Transform* t : children) {
        if (!t->alive()) continue;
        GameObject& child = t->gameObject();
        if (child.activating_)
            activateObject(child);
        else
            refreshActive(child);
    }
}

void World::deactivateObject(GameObject& g) {
    g.activeInHierarchy_ = false;
    g.activating_ = false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
        Component& c = *g.components_[i];
        if (c.listed_) disableComponent(c);
        stopRoutinesOf(c);
    }
    std::vector<Transform*> children = g.transform().children();
    for (Transform* t : children)
        if (t->alive()) refreshActive(t->gameObject());
}

void World::componentAdded(Component& c) {
    ENGINE_ASSERT_MAIN_THREAD();
    c.order_ = c.typeInfo().executionOrder;
    c.sequence_ = nextSequence();
    GameObject& g = c.gameObject();
    if (!g.activeInHierarchy_) return;
    c.awakened_ = true;
    c.awake();
    if (c.alive() && c.enabled_ && g.activeInHierarchy_ && !c.listed_) enableComponent(c);
}

void World::enabledChanged(Component& c) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!c.awakened_ || !c.gameObject().activeInHierarchy_ || !c.alive()) return;
    if (c.enabled_ && !c.listed_)
        enableComponent(c);
    else if (!c.enabled_ && c.listed_)
        disableComponent(c);
}

void World::enableComponent(Component& c) {
    c.listed_ = true;
    c.lists_ = listsOf(c.typeInfo().callbacks);
    if (c.lists_) {
        c.pending_ = true;
        c.pendingSlot_ = static_cast<std::uint32_t>(pendingAdd_.size());
        pendingAdd_.push_back(&c);
    }
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    unlist(c);
    c.onDisable();
}

void World::unlist(Component& c) {
    if (!c.listed_) return;
    c.listed_ = false;
    if (c.pending_) {
        c.pending_ = false;
        pendingAdd_[c.pendingSlot_] = nullptr;
        return;
    }
    for (std::size_t k = 0; k < kListedCallbackCount; ++k)
        if (c.lists_ & (1u << k)) {
            lists_[k].entries[c.slots_[k]].component = nullptr;
            ++lists_[k].holes;
        }
}

void World::mergePending() {
    // A phase run from inside another (an application event sent from an update) leaves the lists
    // as they are: the outer loop walks them by index.
    if (iterating_ > 0) return;
    std::array<std::vector<Entry>, kListedCallbackCount> added;
    for (Component* c : pendingAdd_) {
        if (!c) continue;
        c->pending_ = false;
        for (std::size_t k = 0; k < kListedCallbackCount; ++k)
            if (c->lists_ & (1u << k)) added[k].push_back({c->order_, c->sequence_, c});
    }
    pendingAdd_.clear();
    for (std::size_t k = 0; k < kListedCallbackCount; ++k) mergeInto(k, added[k]);
}

void World::mergeInto(std::size_t k, std::vector<Entry>& added) {
    CallList& list = lists_[k];
    std::vector<Entry>& entries = list.entries;
    if (added.empty()) {
        // Holes go once they are half the list, so each removal pays a constant share of the copy.
        if (list.holes > 0 && list.holes * 2 >= entries.size()) compact(k);
        return;
    }
    std::sort(added.begin(), added.end());
    // Nulled entries keep their keys, so the list stays sorted; only the tail from the first new
    // entry's place moves, which for new objects of the usual order is the end of the list.
    const auto at = std::lower_bound(entries.begin(), entries.end(), added.front());
    std::vector<Entry> tail(at, entries.end());
    entries.erase(at, entries.end());
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < tail.size() || j < added.size()) {
        const bool fromTail = j == added.size() || (i < tail.size() && tail[i] < added[j]);
        const Entry e = fromTail ? tail[i++] : added[j++];
        if (!e.component) {
            --list.holes;
            continue;
        }
        e.component->slots_[k] = static_cast<std::uint32_t>(entries.size());
        entries.push_back(e);
    }
}

void World::compact(std::size_t k) {
    CallList& list = lists_[k];
    std::vector<Entry>& entries = list.entries;
    // Entries before the first hole keep their places and slots.
    std::size_t from = 0;
    while (from < entries.size() && entries[from].component) ++from;
    std::size_t out = from;
    for (std::size_t i = from; i < entries.size(); ++i)
        if (Component* c = entries[i].component) {
            c->slots_[k] = static_cast<std::uint32_t>(out);
            entries[out++] = entries[i];
        }
    entries.resize(out);
    list.holes = 0;
}

template <class F>
void World::forEachListed(Callback call, F&& f) {
    mergePending();
    // Entries added during the loop wait in pendingAdd_; removed ones are nulled in place.
    ++iterating_;
    const std::vector<Entry>& entries = lists_[listOf(call)].entries;
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = entries[i].component;
        if (c && c->started_) f(*c);
    }
    --iterating_;
}

// ---- phases -----------------------------------------------------------------------------------

void World::fixedUpdate() {
    ENGINE_ASSERT_MAIN_THREAD();
    forEachListed(Callback::FixedUpdate, [](Component& c) { c.fixedUpdate(); });
}

void World::startPending() {
    ENGINE_ASSERT_MAIN_THREAD();
    // Objects created from a start() begin in the same phase.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        // Keys are read once: a comparison that resolved both Refs was most of a large scene's first frame.
        std::vector<Entry> due;
        due.reserve(batch.size());
        for (const auto& ref : batch)
            if (Component* c = ref.get()) due.push_back({c->order_, c->sequence_, c});
        if (!std::is_sorted(due.begin(), due.end())) std::sort(due.begin(), due.end());
        batch.clear();
        for (const Entry& e : due) batch.emplace_back(e.component);
        // A start() may destroy what is due after it, so each is resolved again when its turn comes.
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->listed_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::update() {
    ENGINE_ASSERT_MAIN_THREAD();
    forEachListed(Callback::Update, [](Component& c) { c.update(); });
}

void World::lateUpdate() {
    ENGINE_ASSERT_MAIN_THREAD();
    forEachListed(Callback::LateUpdate, [](Component& c) { c.lateUpdate(); });
}

void World::endOfFrame() {
    ENGINE_ASSERT_MAIN_THREAD();
    std::vector<std::uint64_t> eof;
    for (std::uint64_t id : routineOrder_) {
        auto it = routines_.find(id);
        if (it != routines_.end() && it->second->kind == RoutineState::Wait::EndOfFrame) eof.push_back(id);
    }
    for (std::uint64_t id : eof)
        if (RoutineState* s = routine(id); s && s->kind == RoutineState::Wait::EndOfFrame) resume(*s);

    if (!pendingDestroy_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (const auto& p : pendingDestroy_) (p.dueTime <= now ? due : later).push_back(p);
        pendingDestroy_.swap(later);
        for (const auto& p : due)
            if (Object* o = Object::resolve(p.id)) destroyImmediate(*o);
    }
    freeGraveyard();
}

void World::sendApplicationPause(bool paused) {
    forEachListed(Callback::ApplicationPause, [&](Component& c) { c.onApplicationPause(paused); });
}
void World::sendApplicationFocus(bool focused) {
    forEachListed(Callback::ApplicationFocus, [&](Component& c) { c.onApplicationFocus(focused); });
}
void World::sendApplicationQuit() {
    forEachListed(Callback::ApplicationQuit, [](Component& c) { c.onApplicationQuit(); });
}

// ---- destruction ------------------------------------------------------------------------------

void World::destroy(Object& object, float delay) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!object.alive()) return;
    pendingDestroy_.push_back({object.objectId(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::destroyImmediate(Object& object) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!object.alive()) return;
    if (auto* g = dynamic_cast<GameObject*>(&object)) {
        destroyObjectNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::error("Destroying the Transform of '" + c->gameObject().name() +
                       "' is not allowed; destroy the object instead.");
            return;
        }
        destroyComponentNow(*c);
    }
}

void World::destroyObjectNow(GameObject& g) {
    if (g.destroying_) return;
    // Disable the whole subtree first, so onDestroy finds no live routines or list entries.
    g.forEachInSubtree([](GameObject& o) { o.destroying_ = true; });
    if (g.activeInHierarchy_) deactivateObject(g);
    g.forEachInSubtree([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->awakened_ && c->alive()) c->onDestroy();
    });
    // Detach from the parent or from the scene's roots.
    Transform& t = g.transform();
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent_ = nullptr;
    } else if (g.scene_) {
        g.scene_->removeRoot(g);
    }
    g.forEachInSubtree([&](GameObject& o) {
        for (auto& c : o.components_) {
            unlist(*c);
            stopRoutinesOf(*c);
            c->invalidate();
        }
        o.scene_ = nullptr;
        o.invalidate();
    });
    deadObjects_.push_back(&g);
}

void World::destroyComponentNow(Component& c) {
    if (c.listed_) disableComponent(c);
    if (c.awakened_ && c.alive()) c.onDestroy();
    unlist(c);
    stopRoutinesOf(c);
    c.invalidate();
    auto& comps = c.gameObject().components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            deadComponents_.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
}

void World::freeGraveyard() {
    if (freeing_) return;
    freeing_ = true;
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(deadObjects_);
        for (GameObject* g : objects) delete g;
        deadComponents_.clear();
    }
    freeing_ = false;
}

} // namespace engine
