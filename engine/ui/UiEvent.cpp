/*
 * Wraps an event's value in a MethodArg and passes it to a method found by name on the target
 * component. PersistentCall::invoke builds constants set in data with the same eventArg overloads
 * as live event values, so a method gets both in the same form.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine::ui {

namespace detail {
MethodArg eventArg() { return {}; }
MethodArg eventArg(bool v) {
    MethodArg a;
    a.kind = MethodArg::Kind::Bool;
    a.b = v;
    a.i = v ? 1 : 0;
    a.f = v ? 1.0f : 0.0f;
    return a;
}
MethodArg eventArg(int v) {
    MethodArg a;
    a.kind = MethodArg::Kind::Int;
    a.b = v != 0;
    a.i = v;
    a.f = static_cast<float>(v);
    return a;
}
MethodArg eventArg(float v) {
    MethodArg a;
    a.kind = MethodArg::Kind::Float;
    a.b = v != 0;
    // The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    a.i = static_cast<int>(v);
    a.f = v;
    return a;
}
MethodArg eventArg(const std::string& v) {
    MethodArg a;
    a.kind = MethodArg::Kind::String;
    a.s = v;
    return a;
}
} // namespace detail

void PersistentCall::invoke(const MethodArg& eventValue) const {
    Component* c = target.get();
    if (!c) {
        // A call with neither target nor method is an entry left blank, so it is skipped without a
        // warning.
        if (!method.empty()) Log::warning("[UiEvent] the target of '" + method + "' is missing or destroyed");
        return;
    }
    const MethodInfo* m = c->typeInfo().findMethod(method);
    if (!m) {
        Log::warning("[UiEvent] " + c->typeInfo().name + " has no registered method '" + method + "'");
        return;
    }
    MethodArg a;
    switch (argument) {
    case EventValue: a = eventValue; break;
    case Bool: a = detail::eventArg(boolValue); break;
    case Int: a = detail::eventArg(intValue); break;
    case Float: a = detail::eventArg(floatValue); break;
    case String: a = detail::eventArg(stringValue); break;
    case ObjectValue:
        a.kind = MethodArg::Kind::Object;
        a.object = objectValue.get();
        break;
    // None and unknown modes leave the argument default-constructed, just as eventArg() does for
    // an event without a value.
    default: break;
    }
    m->invoke(*c, a);
}

} // namespace engine::ui
