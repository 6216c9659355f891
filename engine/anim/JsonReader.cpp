/*
 * Looks up members of a JSON object for the anim loaders and converts them to plain values. A
 * missing or null member gives the caller's fallback, while one of the wrong kind or out of range
 * ends the read through refuseValue. The lookups go through optionalMember, and the colour and
 * name readers are built on the number and string readers. Callers pass the place of the enclosing
 * object, and the key is added to it so that an error points at the member itself.
 */
#include "engine/anim/JsonReader.h"

#include "engine/io/AssetPath.h"

#include <limits>

namespace engine::anim::detail {

using io::refuseValue;

void expectObject(const nlohmann::json& value, const std::string& place,
                  std::initializer_list<const char*> allowed) {
    if (!value.is_object()) refuseValue(place, std::string("expected an object, got ") + value.type_name());
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        // An unlisted key is refused because the readers below would take a misspelt optional key
        // for a missing one and quietly use the default.
        for (const char* a : allowed) known = known || key == a;
        if (!known) refuseValue(place, "unknown key '" + key + "'");
    }
}

namespace {

const nlohmann::json* optionalMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    // The pointer leads into the caller's object, so it holds only while that object lives
    // unchanged.
    return &*it;
}

} // namespace

float readFloat(const nlohmann::json& object, const std::string& place, const char* key, float fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_number()) refuseValue(at(place, key), std::string("expected a number, got ") + v->type_name());
    const std::optional<float> f = io::asFloat(*v);
    if (!f) refuseValue(at(place, key), "the number " + v->dump() + " is out of range");
    return *f;
}

int readInt(const nlohmann::json& object, const std::string& place, const char* key, int fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_number_integer())
        refuseValue(at(place, key), std::string("expected an integer, got ") + v->type_name());
    // The library keeps signed and unsigned integers apart, so each is compared in its own type
    // before narrowing. 3000000000 is stored unsigned and exceeds 2147483647, so it is refused; -5
    // takes the signed branch and passes.
    const bool fits =
        v->is_number_unsigned()
            ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) refuseValue(at(place, key), "the integer " + v->dump() + " is out of range");
    return static_cast<int>(v->get<std::int64_t>());
}

bool readBool(const nlohmann::json& object, const std::string& place, const char* key, bool fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_boolean())
        refuseValue(at(place, key), std::string("expected true or false, got ") + v->type_name());
    return v->get<bool>();
}

std::string readString(const nlohmann::json& object, const std::string& place, const char* key,
                       const std::string& fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_string()) refuseValue(at(place, key), std::string("expected a string, got ") + v->type_name());
    return v->get<std::string>();
}

Color readColor(const nlohmann::json& object, const std::string& place, const char* key, Color fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    const std::string p = at(place, key);
    expectObject(*v, p, {"r", "g", "b", "a"});
    const Color c{readFloat(*v, p, "r", 0), readFloat(*v, p, "g", 0), readFloat(*v, p, "b", 0),
                  readFloat(*v, p, "a", 1)};
    // Written as a negated range test so that a NaN channel would be refused too.
    for (const float channel : {c.r, c.g, c.b, c.a})
        if (!(channel >= 0 && channel <= 1)) refuseValue(p, "channels must be within 0..1");
    return c;
}

std::string requireName(const nlohmann::json& object, const std::string& place, const char* key) {
    // With "" as the fallback, a missing, null or empty name all end in the same refusal.
    std::string name = readString(object, place, key, "");
    if (name.empty()) refuseValue(at(place, key), "a non-empty string is required");
    return name;
}

const nlohmann::json& readArray(const nlohmann::json& object, const std::string& place, const char* key) {
    // Static, because a reference to it is returned and has to outlive the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const auto* v = optionalMember(object, key);
    if (!v) return empty;
    if (!v->is_array()) refuseValue(at(place, key), std::string("expected an array, got ") + v->type_name());
    return *v;
}

std::optional<std::string> dataFilePath(const char* service, const char* folder, const std::string& name) {
    return io::assetPath(service, std::string("anim/") + folder, name, ".json");
}

} // namespace engine::anim::detail
