#pragma once
// The events of UI controls (a button's click, a slider's value change): calls bound in data to
// registered methods, and handlers added in code. In a scene file: {"calls": [CALL, ...]} where CALL is
//   {"target": <component id>, "method": "<registered method>", "argument": MODE,
//    "boolValue": b, "intValue": n, "floatValue": x, "stringValue": "s", "objectValue": <component id>}
// MODE: 0 no argument, 1 the event's own value, 2 bool, 3 int, 4 float, 5 string, 6 object.

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

namespace engine::ui {

struct PersistentCall {
    ENGINE_RECORD(PersistentCall)
    ENGINE_FIELDS(target, method, argument, boolValue, intValue, floatValue, stringValue, objectValue)

    enum Mode { None = 0, EventValue = 1, Bool = 2, Int = 3, Float = 4, String = 5, ObjectValue = 6 };

    Ref<Component> target;
    std::string method;
    int argument = None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    Ref<Component> objectValue;

    // Calls the method on the target with the argument its mode picks; a missing target or method logs.
    void invoke(const MethodArg& eventValue) const;
};

namespace detail {
MethodArg eventArg();
MethodArg eventArg(bool v);
MethodArg eventArg(int v);
MethodArg eventArg(float v);
MethodArg eventArg(const std::string& v);
// Values data cannot pass on (a vector) call bound methods with no argument.
template <class T>
MethodArg eventArg(const T&) {
    return {};
}
} // namespace detail

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    using Self = UiEvent;
    static const TypeInfo& staticType() {
        static const TypeInfo info = ::engine::detail::makeRecordType<UiEvent>("UiEvent");
        return info;
    }
    ENGINE_FIELDS(calls)

    std::vector<PersistentCall> calls;

    // Runs the data-bound calls in order, then the handlers added in code.
    void invoke(Args... args) {
        const MethodArg value = detail::eventArg(args...);
        const std::vector<PersistentCall> snapshot = calls;
        for (const PersistentCall& c : snapshot) c.invoke(value);
        Event<Args...>::invoke(args...);
    }
    void operator()(Args... args) { invoke(args...); }
};

} // namespace engine::ui
