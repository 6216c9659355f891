#pragma once
// Plain-record JSON, the save format: a record's or component's fields in declaration order, no
// whitespace. Vectors, quaternions and colours are objects of their members, enumerations and layer
// masks integers, floats the shortest text that reads back to the same value (null when not finite),
// curves {"keys":[...]}, asset names strings, lists arrays, nested records objects; references are
// not saved and are written as null.

#include "engine/core/Type.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;

namespace data {
namespace detail {
std::string recordToJson(const TypeInfo& type, const void* record);
bool recordFromJson(std::string_view text, const TypeInfo& type, void* record);
std::string componentToJson(const Component& component);
bool componentFromJson(std::string_view text, Component& component);
} // namespace detail

// The value as plain-record JSON; for a component, the fields of its whole type chain, base first.
template <class T>
std::string toJson(const T& value) {
    if constexpr (std::is_base_of_v<Component, T>)
        return detail::componentToJson(value);
    else
        return detail::recordToJson(T::staticType(), &value);
}

// Reads plain-record JSON into the value: unknown fields are ignored, missing ones keep their value,
// ints are accepted for floats, null keeps a float's value, references are left alone. False when the
// text is not a JSON object or a value has the wrong type; the value is then unchanged.
template <class T>
bool fromJson(std::string_view text, T& value) {
    if constexpr (std::is_base_of_v<Component, T>)
        return detail::componentFromJson(text, value);
    else
        return detail::recordFromJson(text, T::staticType(), &value);
}

} // namespace data
} // namespace engine
