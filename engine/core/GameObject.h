#pragma once
// An object of a scene: name, tag, layer, active flag, a Transform and its components.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;
class Transform;

class GameObject : public Object {
public:
    // Creates an object at the root of the active scene (awake and onEnable follow as components are added).
    static GameObject& create(std::string name = "GameObject");
    // Creates an object that belongs to no scene yet: its components are not awakened until
    // World::attach puts it into a scene. Used by loaders that may still fail.
    static GameObject& createDetached(std::string name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // Layer number 0..31; values outside are clamped.
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Counts the layer changes of all objects, so that a system holding layers sees when none changed.
    static std::uint64_t layerChanges();
    // Counts the components added to any object, so that a system holding what objects' components
    // listen for sees when that may have grown.
    static std::uint64_t componentsAdded();

    bool activeSelf() const { return activeSelf_; }
    // Active itself and all its parents, and in a scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changes the own flag; the subtree gets awake/onEnable or onDisable as its state changes.
    void setActive(bool active);

    // The scene it belongs to; null while detached.
    Scene* scene() const { return scene_; }
    Transform& transform() const { return *transform_; }

    // Adds a component of type T; awake and onEnable run at once when the object is active.
    template <class T>
    T& addComponent() {
        return static_cast<T&>(addComponent(T::staticType(), new T()));
    }
    // Adds a component by registered type name; null (and a log line) when unknown or abstract.
    Component* addComponent(std::string_view typeName);
    // Adds a component created from type info; takes ownership. The calls it gets (update, contacts,
    // ...) are those `type` overrides, so a class that overrides more must be registered itself.
    Component& addComponent(const TypeInfo& type, Component* component);

    // The first component of type T (or implementing interface T) on this object, or null.
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Depth-first over this object (first) and its children; inactive children only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents upwards.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInParent(bool includeInactive = false) const;
    // The first component whose type is `type` or derives from it.
    Component* getComponent(const TypeInfo& type) const;

    // Every component, the Transform first, in the order added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Walks this object and its subtree depth-first in child order.
    template <class F>
    void forEachInSubtree(F&& f, bool includeInactive = true);

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    explicit GameObject(std::string name);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Marked active, its awake and enable calls still to come.
    bool activating_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    std::uint32_t rootSlot_ = 0; // index in the scene's root list while a root
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

namespace engine {

// Hierarchy access for the templates below, which must not need Transform to be complete.
const std::vector<Transform*>& childrenOf(const Transform& t);
const Transform* parentOf(const Transform& t);
GameObject& objectOf(const Transform& t);

namespace detail {
// A class that declares itself with ENGINE_COMPONENT, so its type info names it rather than a base.
template <class T>
concept DeclaredComponent = std::is_base_of_v<Component, T> && requires {
    typename T::Self;
} && std::is_same_v<typename T::Self, T>;

// The component as a T, or null. Declared types compare type infos, which is much cheaper than a
// dynamic_cast; interfaces and undeclared classes are cast.
template <class T>
T* componentAs(Component* c) {
    if constexpr (DeclaredComponent<T>)
        return c->typeInfo().isA(T::staticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
} // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && c->alive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(c.get()); t && c->alive()) out.push_back(t);
    return out;
}

template <class F>
void GameObject::forEachInSubtree(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (Transform* child : childrenOf(*transform_)) objectOf(*child).forEachInSubtree(f, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : childrenOf(*transform_))
        if (T* t = objectOf(*child).template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->forEachInSubtree(
        [&](GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = parentOf(*t)) {
        const GameObject& g = objectOf(*t);
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (T* c = g.getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = transform_; t; t = parentOf(*t)) {
        const GameObject& g = objectOf(*t);
        if (!includeInactive && !g.activeInHierarchy_) continue;
        for (T* c : g.getComponents<T>()) out.push_back(c);
    }
    return out;
}

} // namespace engine

namespace engine {

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent(bool includeInactive) const {
    return gameObject_->getComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject_->getComponents<T>();
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}

} // namespace engine

#include "engine/core/Transform.h"
