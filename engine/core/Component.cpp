/*
 * Forwards identity lookups to the owning object, and enable changes and routines to the current
 * world. The name, tag and transform calls dereference the owner unchecked, so they need an
 * attached component; setEnabled and isActiveAndEnabled accept a missing owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

const TypeInfo& Component::staticType() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        t.isComponent = true;
        t.fromComponent = [](Component* c) -> void* { return c; };
        return t;
    }();
    return info;
}
// Hands over the function rather than the TypeInfo, which is built at the function's first call.
static const detail::Registrar componentRegistrar{&Component::staticType};

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::compareTag(std::string_view tag) const { return gameObject_->compareTag(tag); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored when the world is told, so enabledChanged can read the new value.
    // Without a world or an owner, only the flag changes.
    if (World* w = World::currentOrNull(); w && gameObject_) w->enabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return World::current().startRoutine(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view methodName) {
    const MethodInfo* m = typeInfo().findMethod(methodName);
    // A method registered without a routine factory is treated like an unknown name.
    if (!m || !m->routine) {
        Log::error("No routine named '" + std::string(methodName) + "' on " + typeInfo().name + " of '" +
                   name() + "'.");
        return {};
    }
    return startRoutine(m->routine(*this));
}

void Component::stopRoutine(RoutineHandle handle) { World::current().stopRoutine(handle); }

void Component::stopAllRoutines() { World::current().stopRoutinesOf(*this); }

} // namespace engine
