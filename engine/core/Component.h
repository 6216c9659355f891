#pragma once
// Base of every behaviour attached to a GameObject, with the lifecycle the engine calls.

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <concepts>
#include <cstdint>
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
    // True when this component's type overrides the call, so it is worth delivering.
    bool overrides(Callback call) const { return (typeInfo().callbacks & callbackBit(call)) != 0; }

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
    bool listed_ = false;           // enabled on an active object, so in the per-frame lists its type joins
    bool pending_ = false;          // listed, waiting to join the lists at the next phase
    std::uint8_t lists_ = 0;        // bit k: the type joins the list of kListedCallbacks[k]
    std::uint32_t pendingSlot_ = 0; // index in the world's pending list while pending_
    std::uint32_t slots_[kListedCallbackCount] = {}; // index in each list it joins
    int order_ = 0;                                  // execution order of the type
    std::uint64_t sequence_ = 0;                     // creation order
};

namespace detail {

// The calls of Component that T or a class between them declares. A declaration that is not public
// or is overloaded counts as an override too: a needless call costs less than a missed one.
template <class T>
CallbackMask overriddenCallbacks() {
    CallbackMask mask = 0;
#define ENGINE_PP_CALLBACK(name, call)                                                                       \
    if constexpr (!requires {                                                                                \
                      { &T::name } -> std::same_as<decltype(&Component::name)>;                              \
                  })                                                                                         \
        mask |= callbackBit(Callback::call);
    ENGINE_PP_CALLBACK(fixedUpdate, FixedUpdate)
    ENGINE_PP_CALLBACK(update, Update)
    ENGINE_PP_CALLBACK(lateUpdate, LateUpdate)
    ENGINE_PP_CALLBACK(onApplicationPause, ApplicationPause)
    ENGINE_PP_CALLBACK(onApplicationFocus, ApplicationFocus)
    ENGINE_PP_CALLBACK(onApplicationQuit, ApplicationQuit)
    ENGINE_PP_CALLBACK(onTriggerEnter, TriggerEnter)
    ENGINE_PP_CALLBACK(onTriggerStay, TriggerStay)
    ENGINE_PP_CALLBACK(onTriggerExit, TriggerExit)
    ENGINE_PP_CALLBACK(onCollisionEnter, CollisionEnter)
    ENGINE_PP_CALLBACK(onCollisionStay, CollisionStay)
    ENGINE_PP_CALLBACK(onCollisionExit, CollisionExit)
    ENGINE_PP_CALLBACK(onBecameVisible, BecameVisible)
    ENGINE_PP_CALLBACK(onBecameInvisible, BecameInvisible)
    ENGINE_PP_CALLBACK(onPointerClick, PointerClick)
#undef ENGINE_PP_CALLBACK
    return mask;
}

} // namespace detail

} // namespace engine

// The member templates above are defined once GameObject is complete.
#include "engine/core/GameObject.h"
