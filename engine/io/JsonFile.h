#pragma once
// The one way a loader reads a data file as JSON. Nothing here throws out: a file that is missing,
// unreadable or not JSON (a number out of range included) gives nullopt and one line naming the file
// and the line and column where the text goes wrong. Loaders refuse bad values with refuseValue, which
// carries the JSON path of the value ("animations[2].duration") to the loader's own catch.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// A value a loader refuses: where it is in the document and what is wrong with it.
struct JsonError {
    std::string place;
    std::string message;
};

// Throws a JsonError at that place.
[[noreturn]] void refuseValue(std::string place, std::string message);
// The path of a member or an element: at("events", "time") is "events.time", at("bones", 2) "bones[2]".
std::string at(std::string_view place, std::string_view key);
std::string at(std::string_view place, std::size_t index);
// The value as a float when it is a number a float can hold (a double beyond float range is not).
std::optional<float> asFloat(const nlohmann::json& value);
// The one warning for a refused value: "[service] file: place: message".
void warnRefused(std::string_view service, std::string_view file, const JsonError& error);

// Parses text as JSON; on failure nullopt and `error` = "line L, column C: what is wrong".
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error);
// Reads the file whole and parses it; on failure nullopt and `error` = "path: what is wrong", for a
// caller that reports the failure with its own context (a scene load).
std::optional<nlohmann::json> readJsonFile(const std::string& path, std::string& error);
// Reads the file whole and parses it; on failure nullopt and one warning "[service] path: ...".
std::optional<nlohmann::json> readJsonFile(std::string_view service, const std::string& path);

} // namespace engine::io
