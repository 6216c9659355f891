#pragma once
// Reading helpers shared by the anim loaders. They refuse a bad value with io::refuseValue (an
// io::JsonError), which the loaders catch at their top level and turn into one log line naming the
// file and the place; nothing leaves a loader.

#include "engine/core/Math.h"
#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>

namespace engine::anim::detail {

using io::at;

// Refuses unless the value is an object whose keys are all in `allowed`.
void expectObject(const nlohmann::json& value, const std::string& place,
                  std::initializer_list<const char*> allowed);

// Optional members: the default when missing or null; a value of another kind (or a number the type
// cannot hold) is refused.
float readFloat(const nlohmann::json& object, const std::string& place, const char* key, float fallback);
int readInt(const nlohmann::json& object, const std::string& place, const char* key, int fallback);
bool readBool(const nlohmann::json& object, const std::string& place, const char* key, bool fallback);
std::string readString(const nlohmann::json& object, const std::string& place, const char* key,
                       const std::string& fallback);
// An optional colour {"r", "g", "b", "a"} (each 0..1, "a" defaults to 1); a missing channel is 0.
Color readColor(const nlohmann::json& object, const std::string& place, const char* key, Color fallback);
// A required string member that is not empty.
std::string requireName(const nlohmann::json& object, const std::string& place, const char* key = "name");
// An optional array member; an empty array when missing.
const nlohmann::json& readArray(const nlohmann::json& object, const std::string& place, const char* key);

// The path of data/anim/<folder>/<name>.json, or nullopt (one warning from `service`) for a name that
// would leave the folder.
std::optional<std::string> dataFilePath(const char* service, const char* folder, const std::string& name);
// Reads the data file of that name and hands it to the loader's fromJson; null (one warning) on failure.
template <class T>
std::shared_ptr<const T> loadDataFile(const char* service, const char* folder, const std::string& name) {
    const auto path = dataFilePath(service, folder, name);
    if (!path) return nullptr;
    const auto json = io::readJsonFile(service, *path);
    return json ? T::fromJson(*json, *path, name) : nullptr;
}

} // namespace engine::anim::detail
