#pragma once
// Project settings from data/project/: the scene list, the boot scene, tags, the 32 layers with their
// collision matrix, and physics settings.
//
//   build.json   {"company":"..","product":"..","bootScene":"..","scenes":["Boot","Menu",..],
//                 "targetFrameRate":90}
//   tags.json    {"tags":[".."], "layers":{"8":"Player",..},
//                 "ignoreCollisions":[["Player","Ladder"],..],   (every other pair collides)
//                 "sortingLayers":["Background","Default",..]}   (back to front; "Default" is added
//                                                                 at the front when missing)
//   physics.json {"gravity":{"x":0,"y":-9.81}, "queriesHitTriggers":true, "queriesStartInColliders":true}
//   input.json   named input axes (read by the input module)
//
// A missing or malformed file keeps all of its defaults and a setting of the wrong kind keeps its own,
// each with one warning naming the file and the place. The settings belong to the running engine.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::data {

struct ProjectSettings {
    std::string companyName = "DefaultCompany";
    std::string productName = "timelamp";
    std::string bootScene;
    std::vector<std::string> scenes;
    // Frames per second until the game sets a target; headless runs step 1 / this.
    static constexpr int defaultFrameRate = 90;
    int targetFrameRate = defaultFrameRate;
    std::vector<std::string> tags = {"Untagged", "MainCamera", "Player",        "EditorOnly",
                                     "Respawn",  "Finish",     "GameController"};
    std::array<std::string, 32> layers{};
    // Bit j of row i: layers i and j collide.
    std::array<std::uint32_t, 32> collisionMatrix{};
    std::vector<std::string> sortingLayers = {"Background", "Default", "Foreground"};
    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    nlohmann::json input = nlohmann::json::object();

    ProjectSettings();
};

class Project {
public:
    // Reads data/project/ under the data folder (see above).
    static ProjectSettings read(const std::string& dataDir);
    // The running engine's settings; the defaults when no engine runs.
    static const ProjectSettings& settings();
    // Replaces the running engine's settings (tests).
    static void set(ProjectSettings settings);
    // Puts settings that take effect outside the data module in place (layer names, frame rate).
    static void apply(const ProjectSettings& settings);
    // The sorting-layer list as the settings keep it: "Default" is added at the front when missing.
    static std::vector<std::string> withDefaultSortingLayer(std::vector<std::string> names);
    // Index of the scene in the build list, or -1.
    static int buildIndexOf(std::string_view scene);
    // Whether two layers collide; false for a layer outside 0..31.
    static bool layersCollide(int a, int b);
    static void setLayersCollide(int a, int b, bool collide);
};

} // namespace engine::data
