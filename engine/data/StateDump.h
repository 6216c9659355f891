#pragma once
// The loaded scenes and every object in them as JSON, for looking at the end of a run (the program's
// --dump-state). It lives beside the scene files because component fields go through the same field
// codecs; references are written as the target's path of names (and component type), never as ids.
//
//   {"frame":N,"time":T,"scenes":[{"name":"Boot","objects":[
//     {"path":"Engine/Child","active":true,"activeInHierarchy":true,"position":{"x":0,"y":0,"z":0},
//      "components":[{"type":"GameController","enabled":true,"fields":{"currentlevel":1,..}},..]},..]},..]}
//
// Scenes come in load order and objects depth-first in child order, inactive ones included; the
// Transform is given by "position" (world) and not listed among the components. Keys within an
// object are written in alphabetical order.

#include <nlohmann/json.hpp>
#include <string>

namespace engine::data {

// The state of the running engine's scenes.
nlohmann::json describeState();
// Writes describeState() to `path` atomically; false with one log warning when it cannot be written.
bool writeStateDump(const std::string& path);

} // namespace engine::data
