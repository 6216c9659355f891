#pragma once
// Registration of reflected types. Include in the .cpp of a type and use ENGINE_REGISTER there.

#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Routine.h"
#include "engine/core/Type.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class Self>
template <auto Member>
void FieldList<Self>::add(const char* name) {
    using M = std::remove_cvref_t<decltype(std::declval<Self&>().*Member)>;
    out->push_back(FieldInfo{name, [](void* self) -> void* { return &(static_cast<Self*>(self)->*Member); },
                             &fieldType<M>()});
}

namespace detail {

template <class T>
void describeOwnFields(TypeInfo& info) {
    if constexpr (requires { typename T::FieldsDeclaredBy; }) {
        if constexpr (std::is_same_v<typename T::FieldsDeclaredBy, T>) {
            FieldList<T> list{&info.fields};
            T::describeFields(list);
        }
    }
}

template <class T>
TypeInfo makeComponentType(const char* name, int executionOrder) {
    TypeInfo info;
    info.name = name;
    info.base = &T::Super::staticType();
    info.isComponent = true;
    info.executionOrder = executionOrder;
    info.callbacks = overriddenCallbacks<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = []() -> Component* { return new T(); };
    info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    describeOwnFields<T>(info);
    return info;
}

template <class T>
TypeInfo makeRecordType(const char* name) {
    TypeInfo info;
    info.name = name;
    describeOwnFields<T>(info);
    return info;
}

struct Registrar {
    explicit Registrar(const TypeInfo& (*get)()) { TypeRegistry::add(const_cast<TypeInfo&>(get())); }
};

// Starts a routine that a method called from data returned, on that method's component.
RoutineHandle startRoutineOn(Component& component, Routine routine);

// The argument of a data call as a parameter of type A; a pointer is null when the object is not one.
template <class A>
decltype(auto) methodArgument(const MethodArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return arg.b;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(arg.i);
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(arg.f);
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return D(arg.s);
    else if constexpr (std::is_pointer_v<D> && std::is_class_v<std::remove_pointer_t<D>>)
        return dynamic_cast<D>(arg.object);
    else
        static_assert(
            !sizeof(D),
            "a method called from data takes a bool, number, enumeration, string or object pointer");
}

// Wraps a member function so data can call it by name. It takes no argument or one (see
// methodArgument); a method returning a Routine is started on its component.
template <class T, class R, class... A>
MethodInfo makeMethod(const char* name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "a method called from data takes at most one argument");
    MethodInfo info;
    info.name = name;
    info.invoke = [fn](Component& c, [[maybe_unused]] const MethodArg& arg) {
        T& self = static_cast<T&>(c);
        if constexpr (std::is_same_v<R, Routine>)
            startRoutineOn(c, (self.*fn)(methodArgument<A>(arg)...));
        else
            (self.*fn)(methodArgument<A>(arg)...);
    };
    if constexpr (std::is_same_v<R, Routine> && sizeof...(A) == 0)
        info.routine = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
    return info;
}

} // namespace detail
} // namespace engine

#define ENGINE_PP_CAT2(a, b) a##b
#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT2(a, b)

// Defines Type::staticType and registers the component type by its name. An optional second
// argument is the execution order (lower runs earlier; default 0).
#define ENGINE_REGISTER(Type, ...)                                                                           \
    const ::engine::TypeInfo& Type::staticType() {                                                           \
        static const ::engine::TypeInfo info =                                                               \
            ::engine::detail::makeComponentType<Type>(#Type, 0 __VA_OPT__(+(__VA_ARGS__)));                  \
        return info;                                                                                         \
    }                                                                                                        \
    static const ::engine::detail::Registrar ENGINE_PP_CAT(engineRegistrar_, __LINE__){&Type::staticType};

#define ENGINE_PP_METHOD(m) info.methods.push_back(::engine::detail::makeMethod(#m, &Self::m));

// Registers methods that data may call by name (after ENGINE_REGISTER in the same file).
#define ENGINE_METHODS(Type, ...)                                                                            \
    static const bool ENGINE_PP_CAT(engineMethods_, __LINE__) = [] {                                         \
        using Self = Type;                                                                                   \
        auto& info = const_cast<::engine::TypeInfo&>(Type::staticType());                                    \
        ENGINE_PP_FOR_EACH(ENGINE_PP_METHOD, __VA_ARGS__)                                                    \
        return true;                                                                                         \
    }();
