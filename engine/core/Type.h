#pragma once
// The type registry: each reflected type's name, base, factory, data fields, callable methods and
// execution order. Classes declare themselves with the macros at the end of this header.

#include "engine/core/Callback.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Routine;
struct FieldType;

// One data field of a type: its name, how to reach it from the declaring type, and its type.
struct FieldInfo {
    std::string name;
    void* (*access)(void* self) = nullptr; // self points at the declaring type
    const FieldType* type = nullptr;
};

// An argument of a method called from data (a button's click, an editor-wired call).
struct MethodArg {
    enum class Kind { None, Bool, Int, Float, String, Object } kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    class Object* object = nullptr;
};

// A method data may call by name. Routine methods are started on their component.
struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> invoke;
    std::function<Routine(Component&)> routine; // set for methods that return a Routine
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    int executionOrder = 0;
    // The Component calls this type or a base below Component overrides (components only).
    CallbackMask callbacks = 0;
    // Creates a default instance (components only).
    Component* (*create)() = nullptr;
    // Adjusts a component pointer to this type, for field access.
    void* (*fromComponent)(Component*) = nullptr;
    std::vector<FieldInfo> fields; // declared by this type, in declaration order
    std::vector<MethodInfo> methods;

    // True when this type is `other` or derives from it.
    bool isA(const TypeInfo& other) const;
    // Fields of the whole chain, base types first, paired with the type that declares each.
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> allFields() const;
    // A method of this type or of a base, or null.
    const MethodInfo* findMethod(std::string_view name) const;
    // A field of this type or of a base, or null.
    const FieldInfo* findField(std::string_view name, const TypeInfo** declaring = nullptr) const;
};

class TypeRegistry {
public:
    // Adds a type; later lookups by name find it.
    static void add(TypeInfo& type);
    // The type of that name, or null.
    static TypeInfo* find(std::string_view name);
    // Every registered type, in registration order.
    static const std::vector<TypeInfo*>& all();
};

// Collects field declarations for a type (used by ENGINE_FIELDS through describeFields).
template <class Self>
struct FieldList {
    std::vector<FieldInfo>* out;

    template <auto Member>
    void add(const char* name);
};

namespace detail {
struct NoFields {
    template <class L>
    static void describeFields(L&) {}
};
} // namespace detail

} // namespace engine

// Declares a component type inside its class body. Leaves the access at `public`.
#define ENGINE_COMPONENT(Type, Base)                                                                         \
public:                                                                                                      \
    using Self = Type;                                                                                       \
    using Super = Base;                                                                                      \
    static const ::engine::TypeInfo& staticType();                                                           \
    const ::engine::TypeInfo& typeInfo() const override { return staticType(); }

// Declares a plain record (no base) inside its struct body; the header must include
// "engine/core/Reflect.h". Records are not registered by name.
#define ENGINE_RECORD(Type)                                                                                  \
public:                                                                                                      \
    using Self = Type;                                                                                       \
    static const ::engine::TypeInfo& staticType() {                                                          \
        static const ::engine::TypeInfo info = ::engine::detail::makeRecordType<Type>(#Type);                \
        return info;                                                                                         \
    }

#define ENGINE_PP_PARENS ()
#define ENGINE_PP_EXPAND(...)                                                                                \
    ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(__VA_ARGS__))))
#define ENGINE_PP_EXPAND4(...)                                                                               \
    ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(__VA_ARGS__))))
#define ENGINE_PP_EXPAND3(...)                                                                               \
    ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(__VA_ARGS__))))
#define ENGINE_PP_EXPAND2(...)                                                                               \
    ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(__VA_ARGS__))))
#define ENGINE_PP_EXPAND1(...) __VA_ARGS__
#define ENGINE_PP_FOR_EACH(macro, ...)                                                                       \
    __VA_OPT__(ENGINE_PP_EXPAND(ENGINE_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_PP_FOR_EACH_HELPER(macro, a1, ...)                                                            \
    macro(a1) __VA_OPT__(ENGINE_PP_FOR_EACH_AGAIN ENGINE_PP_PARENS(macro, __VA_ARGS__))
#define ENGINE_PP_FOR_EACH_AGAIN() ENGINE_PP_FOR_EACH_HELPER

#define ENGINE_PP_FIELD(member) list.template add<&Self::member>(#member);

// Declares the data fields of a type, in declaration order, inside its class body.
#define ENGINE_FIELDS(...)                                                                                   \
    template <class L>                                                                                       \
    static void describeFields(L& list) {                                                                    \
        ENGINE_PP_FOR_EACH(ENGINE_PP_FIELD, __VA_ARGS__)                                                     \
    }                                                                                                        \
    using FieldsDeclaredBy = Self;
