/*
 * Reads single fields out of a JSON object into typed variables. Each overload looks the field up
 * through one shared helper, then checks the stored type before converting, so a mismatch becomes
 * an error text instead of an exception and the output keeps its old value.
 */
#include "engine/io/OrderedJson.h"

#include <limits>

namespace engine::io {
namespace {

// The field, or null when absent; sets `present`.
const OrderedJson* field(const OrderedJson& object, std::string_view key, bool* present) {
    const OrderedJson* value = nullptr;
    if (object.is_object()) {
        auto it = object.find(key);
        if (it != object.end()) value = &*it;
    }
    // Set before any type check, so a field of the wrong type, null included, still counts as
    // present.
    if (present) *present = value != nullptr;
    return value;
}

bool wrongType(std::string_view key, const char* expected, std::string& error) {
    error = std::string(key) + ": expected " + expected;
    return false;
}

} // namespace

bool readField(const OrderedJson& object, std::string_view key, std::string& out, std::string& error,
               bool* present) {
    const OrderedJson* v = field(object, key, present);
    if (!v) return true;
    if (!v->is_string()) return wrongType(key, "a string", error);
    out = v->get_ref<const std::string&>();
    return true;
}

bool readField(const OrderedJson& object, std::string_view key, bool& out, std::string& error,
               bool* present) {
    const OrderedJson* v = field(object, key, present);
    if (!v) return true;
    if (!v->is_boolean()) return wrongType(key, "true or false", error);
    out = v->get<bool>();
    return true;
}

bool readField(const OrderedJson& object, std::string_view key, int& out, std::string& error, bool* present) {
    const OrderedJson* v = field(object, key, present);
    if (!v) return true;
    if (v->is_number_integer()) {
        // Unsigned values are compared in their own type: read as int64, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return wrongType(key, "an int", error);
            out = static_cast<int>(u);
            return true;
        }
        const auto i = v->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return wrongType(key, "an int", error);
        out = static_cast<int>(i);
        return true;
    }
    return wrongType(key, "an int", error);
}

bool readField(const OrderedJson& object, std::string_view key, double& out, std::string& error,
               bool* present) {
    const OrderedJson* v = field(object, key, present);
    if (!v) return true;
    // Integers count as numbers too, so 3 is read as 3.0.
    if (!v->is_number()) return wrongType(key, "a number", error);
    out = v->get<double>();
    return true;
}

} // namespace engine::io
