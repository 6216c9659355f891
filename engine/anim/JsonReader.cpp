#include "engine/anim/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

namespace engine::anim::detail {

void fail(const std::string& place, const std::string& message) { throw LoadError{place, message}; }

std::string at(const std::string& place, const char* key) { return place.empty() ? key : place + "." + key; }

std::string at(const std::string& place, std::size_t index) { return place + "[" + std::to_string(index) + "]"; }

void expectObject(const nlohmann::json& value, const std::string& place, std::initializer_list<const char*> allowed) {
    if (!value.is_object()) fail(place, std::string("expected an object, got ") + value.type_name());
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) fail(place, "unknown key '" + key + "'");
    }
}

namespace {

const nlohmann::json* optionalMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

} // namespace

float readFloat(const nlohmann::json& object, const std::string& place, const char* key, float fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_number()) fail(at(place, key), std::string("expected a number, got ") + v->type_name());
    return v->get<float>();
}

int readInt(const nlohmann::json& object, const std::string& place, const char* key, int fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_number_integer()) fail(at(place, key), std::string("expected an integer, got ") + v->type_name());
    return v->get<int>();
}

bool readBool(const nlohmann::json& object, const std::string& place, const char* key, bool fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(at(place, key), std::string("expected true or false, got ") + v->type_name());
    return v->get<bool>();
}

std::string readString(const nlohmann::json& object, const std::string& place, const char* key,
                       const std::string& fallback) {
    const auto* v = optionalMember(object, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(at(place, key), std::string("expected a string, got ") + v->type_name());
    return v->get<std::string>();
}

std::string requireName(const nlohmann::json& object, const std::string& place, const char* key) {
    std::string name = readString(object, place, key, "");
    if (name.empty()) fail(at(place, key), "a non-empty string is required");
    return name;
}

const nlohmann::json& readArray(const nlohmann::json& object, const std::string& place, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto* v = optionalMember(object, key);
    if (!v) return empty;
    if (!v->is_array()) fail(at(place, key), std::string("expected an array, got ") + v->type_name());
    return *v;
}

nlohmann::json readDataFile(const char* service, const std::string& folder, const std::string& name,
                            std::string& file) {
    file = "anim/" + folder + "/" + name + ".json";
    // Names come from scene data; they must not reach outside the data folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') {
        Log::warning(std::string("[") + service + "] refused data name '" + name + "'");
        return nullptr;
    }
    auto text = io::readText(io::join(io::dataPath(), file));
    if (!text) {
        Log::warning(std::string("[") + service + "] " + file + ": missing or unreadable");
        return nullptr;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::warning(std::string("[") + service + "] " + file + ": not valid JSON at byte " + std::to_string(e.byte));
        return nullptr;
    }
}

} // namespace engine::anim::detail
