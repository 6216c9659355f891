#include "engine/data/Project.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>

namespace engine::data {
namespace {

ProjectSettings& current() {
    static ProjectSettings s;
    return s;
}

// The parsed file, or null (with one warning) when it is missing, empty or malformed.
nlohmann::json readSettingsFile(const std::string& dataDir, const char* name) {
    std::string path = io::join(dataDir, std::string("project/") + name);
    auto text = io::readText(path);
    if (!text || text->empty()) {
        Log::warning("[Project] " + path + " is missing or empty; using defaults.");
        return nullptr;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::warning("[Project] " + path + " does not parse; using defaults.");
        return nullptr;
    }
    return j;
}

template <class T>
void take(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::warning(std::string("[Project] setting '") + key + "' has the wrong type; using its default.");
    }
}

int layerIndex(const ProjectSettings& s, const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string()) {
        auto it = std::find(s.layers.begin(), s.layers.end(), v.get<std::string>());
        if (it != s.layers.end() && !it->empty()) return static_cast<int>(it - s.layers.begin());
    }
    return -1;
}

} // namespace

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    collisionMatrix.fill(0xFFFFFFFFu);
}

void Project::load(const std::string& dataDir) {
    ProjectSettings s;
    if (auto j = readSettingsFile(dataDir, "build.json"); j.is_object()) {
        take(j, "company", s.companyName);
        take(j, "product", s.productName);
        take(j, "bootScene", s.bootScene);
        take(j, "scenes", s.scenes);
        take(j, "targetFrameRate", s.targetFrameRate);
        if (s.targetFrameRate <= 0) {
            Log::warning("[Project] targetFrameRate must be above 0; using " +
                         std::to_string(ProjectSettings::defaultFrameRate) + ".");
            s.targetFrameRate = ProjectSettings::defaultFrameRate;
        }
    }
    if (auto j = readSettingsFile(dataDir, "tags.json"); j.is_object()) {
        take(j, "tags", s.tags);
        if (auto it = j.find("layers"); it != j.end() && it->is_object()) {
            for (auto& [key, value] : it->items()) {
                int index = -1;
                try {
                    index = std::stoi(key);
                } catch (...) {
                }
                if (index >= 0 && index < 32 && value.is_string()) s.layers[static_cast<std::size_t>(index)] = value;
                else Log::warning("[Project] layer entry '" + key + "' is not a layer number 0..31 with a name.");
            }
        }
        if (auto it = j.find("ignoreCollisions"); it != j.end() && it->is_array()) {
            for (const auto& pair : *it) {
                int a = pair.is_array() && pair.size() == 2 ? layerIndex(s, pair[0]) : -1;
                int b = pair.is_array() && pair.size() == 2 ? layerIndex(s, pair[1]) : -1;
                if (a < 0 || b < 0 || a > 31 || b > 31) {
                    Log::warning("[Project] ignoreCollisions entry " + pair.dump() + " names no two layers.");
                    continue;
                }
                s.collisionMatrix[static_cast<std::size_t>(a)] &= ~(1u << b);
                s.collisionMatrix[static_cast<std::size_t>(b)] &= ~(1u << a);
            }
        }
    }
    if (auto j = readSettingsFile(dataDir, "physics.json"); j.is_object()) {
        if (auto it = j.find("gravity"); it != j.end() && it->is_object()) {
            s.gravity.x = it->value("x", s.gravity.x);
            s.gravity.y = it->value("y", s.gravity.y);
        }
        take(j, "queriesHitTriggers", s.queriesHitTriggers);
        take(j, "queriesStartInColliders", s.queriesStartInColliders);
    }
    if (io::exists(io::join(dataDir, "project/input.json"))) {
        if (auto j = readSettingsFile(dataDir, "input.json"); j.is_object()) s.input = j;
    }
    set(std::move(s));
}

const ProjectSettings& Project::settings() { return current(); }

void Project::set(ProjectSettings settings) {
    current() = std::move(settings);
    LayerMask::setLayerNames(current().layers);
    Time::clock().projectFrameRate = current().targetFrameRate;
}

int Project::buildIndexOf(std::string_view scene) {
    const auto& list = current().scenes;
    auto it = std::find(list.begin(), list.end(), scene);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Project::layersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (current().collisionMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

void Project::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = current().collisionMatrix;
    if (collide) {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

} // namespace engine::data
