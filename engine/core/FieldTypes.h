#pragma once
// Field kinds of the reflection: how a field of each supported type reads and writes scene-file
// values and plain-record JSON. fieldOps<T>() is the handler for T; an unsupported T fails to compile.

#include "engine/core/AnimationCurve.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct TypeInfo;

// A sprite, sound or other asset, referred to by its name.
struct AssetName {
    std::string name;

    bool operator==(const AssetName&) const = default;
};

// What was wrong with a scene-file value: where below the field (".speed", "[2]") and what.
struct FieldError {
    std::string path;
    std::string message;
};

// Resolves the ids of a scene file while its field values are read.
class SceneReadContext {
public:
    virtual ~SceneReadContext() = default;
    // The object, transform or component the file gave this id; null when no such id exists.
    virtual Object* find(std::uint64_t fileId) const = 0;
};

// Turns reference targets into scene-file values while live objects are described.
class SceneWriteContext {
public:
    virtual ~SceneWriteContext() = default;
    // The value for a reference to this target (a file id or an external reference); null for none.
    virtual nlohmann::json reference(ObjectId target) const = 0;
};

// How one field type reads and writes its values. `field` points at a value of that type.
struct FieldOps {
    virtual ~FieldOps() = default;
    // Reads a scene-file value into the field; false with `error` set when the value does not fit.
    virtual bool readScene(void* field, const nlohmann::json& value, const SceneReadContext& context,
                           FieldError& error) const = 0;
    // The scene-file value of the field; references go through the context.
    virtual nlohmann::json writeScene(const void* field, const SceneWriteContext& context) const = 0;
    // Appends the field as plain-record JSON (no whitespace).
    virtual void writePlain(const void* field, std::string& out) const = 0;
    // Reads a plain-record value; false when it does not fit. A null field only checks the value.
    virtual bool readPlain(void* field, const nlohmann::json& value) const = 0;
};

namespace detail {

// The JSON type of a value in the words of error texts: null, bool, int, float, string, array, object.
const char* jsonKind(const nlohmann::json& value);
// Appends the text as a JSON string: quote and backslash escaped, control characters as \u00xx.
void appendJsonString(std::string& out, std::string_view text);

const FieldOps& boolFieldOps();
const FieldOps& floatFieldOps();
const FieldOps& doubleFieldOps();
const FieldOps& stringFieldOps();
const FieldOps& vector2FieldOps();
const FieldOps& vector3FieldOps();
const FieldOps& quaternionFieldOps();
const FieldOps& colorFieldOps();
const FieldOps& layerMaskFieldOps();
const FieldOps& curveFieldOps();
const FieldOps& assetNameFieldOps();
const FieldOps& boolListFieldOps();

// Integers and enumerations of any width; values travel as the 64-bit pattern of the number.
class IntegerOps final : public FieldOps {
public:
    IntegerOps(bool isSigned, std::int64_t min, std::uint64_t max, std::uint64_t (*load)(const void*),
               void (*store)(void*, std::uint64_t))
        : isSigned_(isSigned), min_(min), max_(max), load_(load), store_(store) {}

    bool readScene(void* field, const nlohmann::json& value, const SceneReadContext& context,
                   FieldError& error) const override;
    nlohmann::json writeScene(const void* field, const SceneWriteContext& context) const override;
    void writePlain(const void* field, std::string& out) const override;
    bool readPlain(void* field, const nlohmann::json& value) const override;

private:
    bool read(void* field, const nlohmann::json& value, std::string* error) const;

    bool isSigned_;
    std::int64_t min_;
    std::uint64_t max_;
    std::uint64_t (*load_)(const void*);
    void (*store_)(void*, std::uint64_t);
};

// Ref<T>: `fits` tells whether an object or component can be the target.
class RefOps final : public FieldOps {
public:
    RefOps(bool (*fits)(Object*), const char* (*targetName)(), ObjectId (*load)(const void*),
           void (*store)(void*, ObjectId))
        : fits_(fits), targetName_(targetName), load_(load), store_(store) {}

    bool readScene(void* field, const nlohmann::json& value, const SceneReadContext& context,
                   FieldError& error) const override;
    nlohmann::json writeScene(const void* field, const SceneWriteContext& context) const override;
    void writePlain(const void* field, std::string& out) const override;
    bool readPlain(void* field, const nlohmann::json& value) const override;

private:
    bool (*fits_)(Object*);
    const char* (*targetName_)();
    ObjectId (*load_)(const void*);
    void (*store_)(void*, ObjectId);
};

// std::vector<X> for any supported X but bool.
class ListOps final : public FieldOps {
public:
    ListOps(const FieldOps& (*element)(), std::size_t (*size)(const void*), void (*reset)(void*, std::size_t),
            void* (*at)(void*, std::size_t))
        : element_(element), size_(size), reset_(reset), at_(at) {}

    bool readScene(void* field, const nlohmann::json& value, const SceneReadContext& context,
                   FieldError& error) const override;
    nlohmann::json writeScene(const void* field, const SceneWriteContext& context) const override;
    void writePlain(const void* field, std::string& out) const override;
    bool readPlain(void* field, const nlohmann::json& value) const override;

private:
    const FieldOps& (*element_)();
    std::size_t (*size_)(const void*);
    void (*reset_)(void*, std::size_t); // clears, then holds that many default elements
    void* (*at_)(void*, std::size_t);
};

// A nested record, as an object of its fields.
class RecordOps final : public FieldOps {
public:
    explicit RecordOps(const TypeInfo& (*type)()) : type_(type) {}

    bool readScene(void* field, const nlohmann::json& value, const SceneReadContext& context,
                   FieldError& error) const override;
    nlohmann::json writeScene(const void* field, const SceneWriteContext& context) const override;
    void writePlain(const void* field, std::string& out) const override;
    bool readPlain(void* field, const nlohmann::json& value) const override;

private:
    const TypeInfo& (*type_)(); // called late: a record may hold a list of itself
};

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

template <class T>
const FieldOps& integerOps() {
    using Stored =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    static const IntegerOps ops(
        std::is_signed_v<Stored>, static_cast<std::int64_t>(std::numeric_limits<Stored>::min()),
        static_cast<std::uint64_t>(std::numeric_limits<Stored>::max()),
        [](const void* p) {
            return static_cast<std::uint64_t>(static_cast<Stored>(*static_cast<const T*>(p)));
        },
        [](void* p, std::uint64_t v) { *static_cast<T*>(p) = static_cast<T>(static_cast<Stored>(v)); });
    return ops;
}

} // namespace detail

// The handler of a field type: bool, integers, enumerations, float, double, std::string, Vector2,
// Vector3, Quaternion, Color, LayerMask, AnimationCurve, AssetName, Ref<T>, records declared with
// ENGINE_RECORD and ENGINE_FIELDS, and std::vector of any of these.
template <class T>
const FieldOps& fieldOps() {
    if constexpr (std::is_same_v<T, bool>)
        return detail::boolFieldOps();
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return detail::integerOps<T>();
    else if constexpr (std::is_same_v<T, float>)
        return detail::floatFieldOps();
    else if constexpr (std::is_same_v<T, double>)
        return detail::doubleFieldOps();
    else if constexpr (std::is_same_v<T, std::string>)
        return detail::stringFieldOps();
    else if constexpr (std::is_same_v<T, Vector2>)
        return detail::vector2FieldOps();
    else if constexpr (std::is_same_v<T, Vector3>)
        return detail::vector3FieldOps();
    else if constexpr (std::is_same_v<T, Quaternion>)
        return detail::quaternionFieldOps();
    else if constexpr (std::is_same_v<T, Color>)
        return detail::colorFieldOps();
    else if constexpr (std::is_same_v<T, LayerMask>)
        return detail::layerMaskFieldOps();
    else if constexpr (std::is_same_v<T, AnimationCurve>)
        return detail::curveFieldOps();
    else if constexpr (std::is_same_v<T, AssetName>)
        return detail::assetNameFieldOps();
    else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static const detail::RefOps ops([](Object* o) { return dynamic_cast<Target*>(o) != nullptr; },
                                        &detail::refTargetName<Target>,
                                        [](const void* p) { return static_cast<const T*>(p)->id(); },
                                        [](void* p, ObjectId id) { *static_cast<T*>(p) = T::fromId(id); });
        return ops;
    } else if constexpr (std::is_same_v<T, std::vector<bool>>)
        return detail::boolListFieldOps();
    else if constexpr (detail::IsVector<T>::value) {
        using Element = typename detail::IsVector<T>::Element;
        static const detail::ListOps ops(
            &fieldOps<Element>, [](const void* p) { return static_cast<const T*>(p)->size(); },
            [](void* p, std::size_t n) {
                auto& v = *static_cast<T*>(p);
                v.clear();
                v.resize(n);
            },
            [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; });
        return ops;
    } else if constexpr (std::is_class_v<T> && !std::is_base_of_v<Object, T> &&
                         requires { T::staticType(); }) {
        static const detail::RecordOps ops(&T::staticType);
        return ops;
    } else
        static_assert(detail::alwaysFalse<T>, "this type cannot be a data field");
}

} // namespace engine
