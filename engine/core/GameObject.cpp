/*
 * Builds objects around a Transform, destroys them with their subtrees, and changes their layer,
 * active flag and components. Each object owns its components directly and its children through
 * the Transform. Where a World exists, it is told of added components and, for objects in a scene,
 * of active flag changes; without one, that step is skipped.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
    // The Transform bypasses addComponent, so it is not counted as an added component and gets its
    // order and sequence here.
    if (World* w = World::currentOrNull()) {
        transform_->order_ = Transform::staticType().executionOrder;
        transform_->sequence_ = w->nextSequence();
    }
}

GameObject::~GameObject() {
    // Children are owned through the hierarchy.
    std::vector<Transform*> children;
    // The list is taken out first, so nothing a dying child does to children_ can disturb this
    // loop.
    children.swap(transform_->children_);
    for (Transform* c : children) {
        c->parent_ = nullptr;
        delete &c->gameObject();
    }
}

GameObject& GameObject::create(std::string name) {
    auto* g = new GameObject(std::move(name));
    Scene& scene = SceneManager::instance().sceneForNewObjects();
    World::current().attach({g}, scene);
    return *g;
}

GameObject& GameObject::createDetached(std::string name) { return *new GameObject(std::move(name)); }

namespace {
std::uint64_t g_layerChanges = 0;
std::uint64_t g_componentsAdded = 0;
} // namespace

void GameObject::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    // Compared after clamping, so setLayer(40) on an object at layer 31 counts as no change.
    if (clamped == layer_) return;
    layer_ = clamped;
    ++g_layerChanges;
}

std::uint64_t GameObject::layerChanges() { return g_layerChanges; }
std::uint64_t GameObject::componentsAdded() { return g_componentsAdded; }

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (World* w = World::currentOrNull(); w && scene_) w->refreshActive(*this);
}

Component* GameObject::addComponent(std::string_view typeName) {
    TypeInfo* type = TypeRegistry::find(typeName);
    if (!type || !type->isComponent || !type->create) {
        Log::error("Cannot add component '" + std::string(typeName) + "' to '" + name_ +
                   "': no such component type.");
        return nullptr;
    }
    return &addComponent(*type, type->create());
}

Component& GameObject::addComponent(const TypeInfo&, Component* component) {
    component->gameObject_ = this;
    // Linked and owned before the World is told, so code run by componentAdded can already reach
    // it from its object.
    components_.emplace_back(component);
    ++g_componentsAdded;
    if (World* w = World::currentOrNull()) w->componentAdded(*component);
    return *component;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->alive() && c->typeInfo().isA(type)) return c.get();
    return nullptr;
}

} // namespace engine
