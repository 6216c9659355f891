#pragma once
// Base of every behaviour attached to a GameObject, with the lifecycle the engine calls.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
namespace physics {
class Collider2D;
struct Collision2D;
} // namespace physics

class Component : public Object {
public:
    using Self = Component;
    using FieldsDeclaredBy = void;
    static const TypeInfo& staticType();
    virtual const TypeInfo& typeInfo() const { return staticType(); }

    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    // The object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    // The own flag that gates the per-frame calls.
    bool enabled() const { return enabled_; }
    // Changes the flag; onEnable or onDisable follow when the object is active.
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lookups relative to the owning object (see GameObject).
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    // Starts a routine method registered by name; an empty handle (and a log line) when unknown.
    RoutineHandle startRoutine(std::string_view methodName);
    void stopRoutine(RoutineHandle handle);
    // Stops every routine started on this component.
    void stopAllRoutines();

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts, delivered after the physics step that caused them.
    virtual void onTriggerEnter(physics::Collider2D& /*other*/) {}
    virtual void onTriggerStay(physics::Collider2D& /*other*/) {}
    virtual void onTriggerExit(physics::Collider2D& /*other*/) {}
    virtual void onCollisionEnter(const physics::Collision2D& /*collision*/) {}
    virtual void onCollisionStay(const physics::Collision2D& /*collision*/) {}
    virtual void onCollisionExit(const physics::Collision2D& /*collision*/) {}

    // Visibility of a renderer on this object; delivered to disabled components too.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    // A pointer clicked a collider of this object.
    virtual void onPointerClick() {}

    // Application events.
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool listed_ = false;      // in the world's per-frame list
    int order_ = 0;            // execution order of the type
    std::uint64_t sequence_ = 0; // creation order
};

} // namespace engine

// The member templates above are defined once GameObject is complete.
#include "engine/core/GameObject.h"
