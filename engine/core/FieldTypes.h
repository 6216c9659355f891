#pragma once
// Field kinds of the reflection: what kind of value a field holds and how to reach the parts of it
// that the kind alone does not say (an integer's range, a reference's target type, a list's
// elements, a record's fields). fieldType<T>() describes T; an unsupported T fails to compile. The
// JSON forms of the kinds are the data module's (engine/data/FieldCodecs.h): core reads no files.

#include "engine/core/AnimationCurve.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct TypeInfo;

// A sprite, sound or other asset, referred to by its name.
struct AssetName {
    std::string name;

    bool operator==(const AssetName&) const = default;
};

enum class FieldKind {
    Bool,
    Integer, // integers and enumerations of any width
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    LayerMask,
    Curve,
    AssetName,
    Ref,
    List,     // std::vector of any kind but bool
    BoolList, // std::vector<bool>, whose elements have no address
    Record,   // a nested record declared with ENGINE_RECORD and ENGINE_FIELDS
};

// One field type. `field` arguments point at a value of that type.
struct FieldType {
    // Integers travel as the 64-bit pattern of the number.
    struct Integer {
        bool isSigned = false;
        std::int64_t min = 0;
        std::uint64_t max = 0;
        std::uint64_t (*load)(const void* field) = nullptr;
        void (*store)(void* field, std::uint64_t bits) = nullptr;
    };
    struct Reference {
        // Whether an object or component can be the target.
        bool (*fits)(Object* target) = nullptr;
        // The target type in the words of error texts.
        const char* (*targetName)() = nullptr;
        ObjectId (*load)(const void* field) = nullptr;
        void (*store)(void* field, ObjectId target) = nullptr;
    };
    struct List {
        const FieldType& (*element)() = nullptr;
        std::size_t (*size)(const void* field) = nullptr;
        // Clears the list, then makes it hold that many default elements.
        void (*reset)(void* field, std::size_t count) = nullptr;
        // The element at an index; it does not modify the list, so it serves reads and writes.
        void* (*at)(void* field, std::size_t index) = nullptr;
    };

    FieldKind kind = FieldKind::Bool;
    Integer integer;                       // kind Integer
    Reference ref;                         // kind Ref
    List list;                             // kind List
    const TypeInfo& (*record)() = nullptr; // kind Record; called late, as a record may hold a list of itself
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
inline constexpr bool alwaysFalse = false;

template <class T>
const char* refTargetName() {
    if constexpr (requires { T::staticType(); })
        return T::staticType().name.c_str();
    else if constexpr (std::is_base_of_v<Object, T>)
        return "GameObject";
    else
        return "component implementing the field's interface";
}

template <FieldKind K>
const FieldType& plainFieldType() {
    static const FieldType type{.kind = K};
    return type;
}

template <class T>
const FieldType& integerFieldType() {
    using Stored =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    static const FieldType type{
        .kind = FieldKind::Integer,
        .integer = {
            std::is_signed_v<Stored>, static_cast<std::int64_t>(std::numeric_limits<Stored>::min()),
            static_cast<std::uint64_t>(std::numeric_limits<Stored>::max()),
            [](const void* p) {
                return static_cast<std::uint64_t>(static_cast<Stored>(*static_cast<const T*>(p)));
            },
            [](void* p, std::uint64_t v) { *static_cast<T*>(p) = static_cast<T>(static_cast<Stored>(v)); }}};
    return type;
}

} // namespace detail

// The type of a field: bool, integers, enumerations, float, double, std::string, Vector2, Vector3,
// Quaternion, Color, LayerMask, AnimationCurve, AssetName, Ref<T>, records declared with
// ENGINE_RECORD and ENGINE_FIELDS, and std::vector of any of these.
template <class T>
const FieldType& fieldType() {
    using detail::plainFieldType;
    if constexpr (std::is_same_v<T, bool>)
        return plainFieldType<FieldKind::Bool>();
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return detail::integerFieldType<T>();
    else if constexpr (std::is_same_v<T, float>)
        return plainFieldType<FieldKind::Float>();
    else if constexpr (std::is_same_v<T, double>)
        return plainFieldType<FieldKind::Double>();
    else if constexpr (std::is_same_v<T, std::string>)
        return plainFieldType<FieldKind::String>();
    else if constexpr (std::is_same_v<T, Vector2>)
        return plainFieldType<FieldKind::Vector2>();
    else if constexpr (std::is_same_v<T, Vector3>)
        return plainFieldType<FieldKind::Vector3>();
    else if constexpr (std::is_same_v<T, Quaternion>)
        return plainFieldType<FieldKind::Quaternion>();
    else if constexpr (std::is_same_v<T, Color>)
        return plainFieldType<FieldKind::Color>();
    else if constexpr (std::is_same_v<T, LayerMask>)
        return plainFieldType<FieldKind::LayerMask>();
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return plainFieldType<FieldKind::Curve>();
    else if constexpr (std::is_same_v<T, AssetName>)
        return plainFieldType<FieldKind::AssetName>();
    else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static const FieldType type{
            .kind = FieldKind::Ref,
            .ref = {[](Object* o) { return dynamic_cast<Target*>(o) != nullptr; },
                    &detail::refTargetName<Target>,
                    [](const void* p) { return static_cast<const T*>(p)->id(); },
                    [](void* p, ObjectId id) { *static_cast<T*>(p) = T::fromId(id); }}};
        return type;
    } else if constexpr (std::is_same_v<T, std::vector<bool>>)
        return plainFieldType<FieldKind::BoolList>();
    else if constexpr (detail::IsVector<T>::value) {
        using Element = typename detail::IsVector<T>::Element;
        static const FieldType type{
            .kind = FieldKind::List,
            .list = {&fieldType<Element>, [](const void* p) { return static_cast<const T*>(p)->size(); },
                     [](void* p, std::size_t n) {
                         auto& v = *static_cast<T*>(p);
                         v.clear();
                         v.resize(n);
                     },
                     [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; }}};
        return type;
    } else if constexpr (std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                         requires { T::staticType(); }) {
        static const FieldType type{.kind = FieldKind::Record, .record = &T::staticType};
        return type;
    } else
        static_assert(detail::alwaysFalse<T>, "this type cannot be a data field");
}

} // namespace engine
