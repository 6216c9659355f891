#include "engine/core/World.h"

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

bool entryLess(int order, std::uint64_t seq, int order2, std::uint64_t seq2) {
    return order != order2 ? order < order2 : seq < seq2;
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
    for (GameObject* r : roots) {
        r->forEachInSubtree([&](GameObject& g) { g.scene_ = &scene; });
        if (!r->transform().parent()) scene.roots_.push_back(r);
    }
    for (GameObject* r : roots) refreshActive(*r);
}

void World::destroyDetached(const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots) {
        if (Transform* p = r->transform().parent()) {
            auto& siblings = p->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &r->transform()), siblings.end());
            r->transform().parent_ = nullptr;
        }
        delete r;
    }
}

void World::refreshActive(GameObject& g) {
    if (g.destroying_) return;
    Transform* parent = g.transform().parent();
    bool shouldBeActive = g.activeSelf_ && g.scene_ && (parent ? parent->gameObject().activeInHierarchy_ : true);
    if (shouldBeActive == g.activeInHierarchy_) return;
    if (shouldBeActive)
        activateObject(g);
    else
        deactivateObject(g);
}

void World::activateObject(GameObject& g) {
    g.activeInHierarchy_ = true;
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
    for (Transform* t : children)
        if (t->alive()) refreshActive(t->gameObject());
}

void World::deactivateObject(GameObject& g) {
    g.activeInHierarchy_ = false;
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
    c.order_ = c.typeInfo().executionOrder;
    c.sequence_ = nextSequence();
    GameObject& g = c.gameObject();
    if (!g.activeInHierarchy_) return;
    c.awakened_ = true;
    c.awake();
    if (c.alive() && c.enabled_ && g.activeInHierarchy_ && !c.listed_) enableComponent(c);
}

void World::enabledChanged(Component& c) {
    if (!c.awakened_ || !c.gameObject().activeInHierarchy_ || !c.alive()) return;
    if (c.enabled_ && !c.listed_)
        enableComponent(c);
    else if (!c.enabled_ && c.listed_)
        disableComponent(c);
}

void World::enableComponent(Component& c) {
    c.listed_ = true;
    pendingAdd_.push_back({c.order_, c.sequence_, &c});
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
    auto it = std::lower_bound(list_.begin(), list_.end(), c, [](const Entry& e, const Component& k) {
        return entryLess(e.order, e.sequence, k.order_, k.sequence_);
    });
    if (it != list_.end() && it->component == &c) {
        it->component = nullptr;
        return;
    }
    for (Entry& e : pendingAdd_)
        if (e.component == &c) e.component = nullptr;
}

void World::mergePending() {
    if (pendingAdd_.empty()) {
        return;
    }
    std::vector<Entry> added;
    added.swap(pendingAdd_);
    std::erase_if(added, [](const Entry& e) { return e.component == nullptr; });
    std::sort(added.begin(), added.end(),
              [](const Entry& a, const Entry& b) { return entryLess(a.order, a.sequence, b.order, b.sequence); });
    std::erase_if(list_, [](const Entry& e) { return e.component == nullptr; });
    std::size_t mid = list_.size();
    list_.insert(list_.end(), added.begin(), added.end());
    std::inplace_merge(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(mid), list_.end(),
                       [](const Entry& a, const Entry& b) { return entryLess(a.order, a.sequence, b.order, b.sequence); });
}

template <class F>
void World::forEachListed(F&& f) {
    mergePending();
    // Entries added during the loop wait in pendingAdd_; removed ones are nulled in place.
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list_[i].component;
        if (c && c->started_) f(*c);
    }
}

// ---- phases -----------------------------------------------------------------------------------

void World::fixedUpdate() {
    forEachListed([](Component& c) { c.fixedUpdate(); });
}

void World::startPending() {
    // Objects created from a start() begin in the same phase.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        std::sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            Component* x = a.get();
            Component* y = b.get();
            if (!x || !y) return x && !y;
            return entryLess(x->order_, x->sequence_, y->order_, y->sequence_);
        });
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->listed_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::update() {
    forEachListed([](Component& c) { c.update(); });
}

void World::lateUpdate() {
    forEachListed([](Component& c) { c.lateUpdate(); });
}

void World::endOfFrame() {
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
    forEachListed([&](Component& c) { c.onApplicationPause(paused); });
}
void World::sendApplicationFocus(bool focused) {
    forEachListed([&](Component& c) { c.onApplicationFocus(focused); });
}
void World::sendApplicationQuit() {
    forEachListed([](Component& c) { c.onApplicationQuit(); });
}

// ---- destruction ------------------------------------------------------------------------------

void World::destroy(Object& object, float delay) {
    if (!object.alive()) return;
    pendingDestroy_.push_back({object.objectId(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void World::destroyImmediate(Object& object) {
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
        auto& roots = g.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &g), roots.end());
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
