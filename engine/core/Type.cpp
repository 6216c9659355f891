/*
 * Answers queries on reflected types by walking base links from the most derived type upwards, and
 * holds the registry that finds types by name. The registry stores pointers only, so a registered
 * TypeInfo must outlive its use there.
 */
#include "engine/core/Type.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

#include <algorithm>
#include <map>

namespace engine {

// Compares addresses, not names, so a type must be described by a single TypeInfo object.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<std::pair<const TypeInfo*, const FieldInfo*>> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> out;
    // The chain was gathered derived first; walking it backwards puts base fields in front.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.emplace_back(*it, &f);
    return out;
}

// The most derived match wins, so a redeclared name hides the base's method.
const MethodInfo* TypeInfo::findMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) {
                // FieldInfo::access expects a pointer to the declaring type, so callers need to
                // know which one it is. Left untouched when nothing is found.
                if (declaring) *declaring = t;
                return &f;
            }
    return nullptr;
}

namespace {

struct Registry {
    std::vector<TypeInfo*> all;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

// Built on first use, so types can register during static initialisation whatever the order of the
// source files.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void TypeRegistry::add(TypeInfo& type) {
    Registry& r = registry();
    // Adding the same type again is silently ignored; only a different type with a taken name is
    // an error.
    if (std::find(r.all.begin(), r.all.end(), &type) != r.all.end()) return;
    if (!r.byName.emplace(type.name, &type).second) {
        // Data names types by their bare name, so a second type of the same name cannot be reached.
        Log::error("[TypeRegistry] two types are named '" + type.name + "'; the second is ignored.");
        return;
    }
    r.all.push_back(&type);
}

TypeInfo* TypeRegistry::find(std::string_view name) {
    const Registry& r = registry();
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<TypeInfo*>& TypeRegistry::all() { return registry().all; }

namespace detail {

RoutineHandle startRoutineOn(Component& component, Routine routine) {
    return component.startRoutine(std::move(routine));
}

} // namespace detail
} // namespace engine
