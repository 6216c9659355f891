#pragma once
// Reading helpers shared by the anim loaders. They throw LoadError, which the loaders catch at their
// top level and turn into one log line naming the file and the place; nothing leaves a loader.

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace engine::anim::detail {

struct LoadError {
    std::string place;
    std::string message;
};

// Throws a LoadError at this place.
[[noreturn]] void fail(const std::string& place, const std::string& message);
// Throws unless the value is an object whose keys are all in `allowed`.
void expectObject(const nlohmann::json& value, const std::string& place, std::initializer_list<const char*> allowed);
// The place of a member: "animations[2]" + "events" -> "animations[2].events".
std::string at(const std::string& place, const char* key);
std::string at(const std::string& place, std::size_t index);

// Optional members: the default when missing or null; a value of another kind throws.
float readFloat(const nlohmann::json& object, const std::string& place, const char* key, float fallback);
int readInt(const nlohmann::json& object, const std::string& place, const char* key, int fallback);
bool readBool(const nlohmann::json& object, const std::string& place, const char* key, bool fallback);
std::string readString(const nlohmann::json& object, const std::string& place, const char* key,
                       const std::string& fallback);
// A required string member that is not empty.
std::string requireName(const nlohmann::json& object, const std::string& place, const char* key = "name");
// An optional array member; an empty array when missing.
const nlohmann::json& readArray(const nlohmann::json& object, const std::string& place, const char* key);

// Reads data/anim/<folder>/<name>.json; the parsed JSON, or null with a log line from `service`.
nlohmann::json readDataFile(const char* service, const std::string& folder, const std::string& name,
                            std::string& file);

} // namespace engine::anim::detail
