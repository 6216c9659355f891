/*
 * Loads the project settings from JSON files and answers questions about them for the running
 * engine. Project::read starts from built-in defaults and lets one reader per file overwrite what
 * it finds, so a bad value costs a warning and not the load. Reading alone changes nothing outside
 * the returned value; apply hands layer names and frame rate to the modules that hold them.
 * Queries go through settings, which falls back to defaults without a data system, while changes
 * go through running, which needs the engine's current one.
 */
#include "engine/data/Project.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataSystem.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <cctype>

namespace engine::data {
namespace {

using nlohmann::json;

// One settings file being read: its label for warnings and its parsed object (null when unusable).
struct SettingsFile {
    std::string label;
    json root;

    // The root stays null unless the file parses to an object, and usable reports that; callers
    // test it before any lookup.
    SettingsFile(const std::string& dataDir, const char* name) : label(std::string("project/") + name) {
        const auto parsed = io::readJsonFile("Project", io::join(dataDir, label));
        if (!parsed) return;
        if (!parsed->is_object()) {
            Log::warning("[Project] " + label + ": top level: expected an object; using defaults");
            return;
        }
        root = std::move(*parsed);
    }

    bool usable() const { return root.is_object(); }

    void refused(const std::string& place, const std::string& message) const {
        Log::warning("[Project] " + label + ": " + place + ": " + message + "; using its default");
    }

    // Reads a setting when present; a value of the wrong kind keeps the default.
    template <class T>
    void take(const json& owner, const std::string& place, const char* key, T& out) const {
        // The conversion throws before the assignment happens, so a value of the wrong kind leaves
        // the target untouched.
        const auto it = owner.find(key);
        if (it == owner.end()) return;
        try {
            out = it->get<T>();
        } catch (const json::exception&) {
            // The found type is left out for arrays: for "scenes": [1] the list is right and an
            // element is wrong, so "got array" would mislead.
            refused(io::at(place, key), std::string("expected ") + expected<T>() +
                                            (it->is_array() ? "" : std::string(", got ") + it->type_name()));
        }
    }

    // Reads a number that fits a float when present; any other value keeps the default.
    void takeNumber(const json& owner, const std::string& place, const char* key, float& out) const {
        const auto it = owner.find(key);
        if (it == owner.end()) return;
        if (const std::optional<float> v = io::asFloat(*it))
            out = *v;
        else
            refused(io::at(place, key), "expected a number, got " + it->dump());
    }

    template <class T>
    static const char* expected() {
        // The last branch takes every type that is not bool or string, so calling take with a
        // further type needs its own wording here.
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else
            return "a list of strings";
    }
};

// Accepts a layer number from 0 to 31 or a layer name, and gives -1 for anything else. An empty
// name never matches, since it would otherwise find the first unnamed slot.
int layerIndex(const ProjectSettings& s, const json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        return n >= 0 && n < 32 ? static_cast<int>(n) : -1;
    }
    if (v.is_string()) {
        auto it = std::find(s.layers.begin(), s.layers.end(), v.get<std::string>());
        if (it != s.layers.end() && !it->empty()) return static_cast<int>(it - s.layers.begin());
    }
    return -1;
}

void readBuild(const SettingsFile& f, ProjectSettings& s) {
    f.take(f.root, "", "company", s.companyName);
    f.take(f.root, "", "product", s.productName);
    f.take(f.root, "", "bootScene", s.bootScene);
    f.take(f.root, "", "scenes", s.scenes);
    if (const auto it = f.root.find("targetFrameRate"); it != f.root.end()) {
        // The range is checked in 64 bits before narrowing to int. A value written as 60.0 is
        // refused, as it is not stored as an integer.
        if (it->is_number_integer() && it->get<std::int64_t>() > 0 && it->get<std::int64_t>() <= 1000)
            s.targetFrameRate = it->get<int>();
        else
            f.refused("targetFrameRate",
                      "expected a whole number of frames per second from 1 to 1000, got " + it->dump());
    }
}

// Layer names must be read before the ignored pairs, because layerIndex looks names up in the
// settings filled so far.
void readTags(const SettingsFile& f, ProjectSettings& s) {
    f.take(f.root, "", "tags", s.tags);
    if (auto it = f.root.find("layers"); it != f.root.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            int index = -1;
            // At most two digits reach the conversion, so it cannot overflow or throw: "07" gives
            // 7, while "99" converts and then fails the range test. "-1" fails the digit test and
            // keeps index -1.
            if (!key.empty() && key.size() <= 2 &&
                std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); }))
                index = std::stoi(key);
            if (index >= 0 && index < 32 && value.is_string())
                s.layers[static_cast<std::size_t>(index)] = value.get<std::string>();
            else
                Log::warning("[Project] " + f.label + ": layers." + key +
                             ": not a layer number 0..31 with a name");
        }
    }
    if (auto it = f.root.find("ignoreCollisions"); it != f.root.end() && it->is_array()) {
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& pair = (*it)[i];
            const int a = pair.is_array() && pair.size() == 2 ? layerIndex(s, pair[0]) : -1;
            const int b = pair.is_array() && pair.size() == 2 ? layerIndex(s, pair[1]) : -1;
            if (a < 0 || b < 0) {
                Log::warning("[Project] " + f.label + ": " + io::at("ignoreCollisions", i) + ": " +
                             pair.dump() + " names no two layers");
                continue;
            }
            // Both directions are cleared to keep the matrix symmetric: the pair [4, 5] clears bit
            // 5 in row 4 and bit 4 in row 5. A layer paired with itself stops colliding with
            // itself.
            s.collisionMatrix[static_cast<std::size_t>(a)] &= ~(1u << b);
            s.collisionMatrix[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
    f.take(f.root, "", "sortingLayers", s.sortingLayers);
    s.sortingLayers = Project::withDefaultSortingLayer(std::move(s.sortingLayers));
}

void readPhysics(const SettingsFile& f, ProjectSettings& s) {
    // The components are read one by one, so a file giving only y keeps the default x.
    if (auto it = f.root.find("gravity"); it != f.root.end()) {
        if (it->is_object()) {
            f.takeNumber(*it, "gravity", "x", s.gravity.x);
            f.takeNumber(*it, "gravity", "y", s.gravity.y);
        } else {
            f.refused("gravity", std::string("expected an object, got ") + it->type_name());
        }
    }
    f.take(f.root, "", "queriesHitTriggers", s.queriesHitTriggers);
    f.take(f.root, "", "queriesStartInColliders", s.queriesStartInColliders);
}

// The settings themselves; mutable only through the running engine's data system.
ProjectSettings& running() { return Engine::currentSystem<DataSystem>().project(); }

} // namespace

// Slots not named here get no name until tags.json supplies one. All matrix bits start set, so
// every pair of layers collides until it is ignored.
ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    collisionMatrix.fill(0xFFFFFFFFu);
}

// Each file is handled independently: one that is unusable leaves its own settings at their
// defaults and the others are still read.
ProjectSettings Project::read(const std::string& dataDir) {
    ProjectSettings s;
    if (const SettingsFile f(dataDir, "build.json"); f.usable()) readBuild(f, s);
    if (const SettingsFile f(dataDir, "tags.json"); f.usable()) readTags(f, s);
    if (const SettingsFile f(dataDir, "physics.json"); f.usable()) readPhysics(f, s);
    // The input axes are optional: without the file the input module keeps its own defaults.
    if (io::exists(io::join(dataDir, "project/input.json")))
        if (const SettingsFile f(dataDir, "input.json"); f.usable()) s.input = f.root;
    return s;
}

// The reference is to the data system's own settings, so later changes show through it; the static
// defaults serve calls made when there is no data system.
const ProjectSettings& Project::settings() {
    static const ProjectSettings defaults;
    DataSystem* d = DataSystem::current();
    return d ? d->project() : defaults;
}

void Project::set(ProjectSettings settings) {
    ProjectSettings& s = running();
    s = std::move(settings);
    // Must use the stored settings, because the parameter has been moved from by now.
    apply(s);
}

void Project::apply(const ProjectSettings& settings) {
    LayerMask::setLayerNames(settings.layers);
    Time::clock().projectFrameRate = settings.targetFrameRate;
}

// A list that already has "Default" keeps its order; otherwise it goes in front, so ["Back",
// "Front"] becomes ["Default", "Back", "Front"] and an empty list gets one entry.
std::vector<std::string> Project::withDefaultSortingLayer(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    return names;
}

// The index is the scene's position in the build list, the first one if it is listed twice, or -1
// if it is absent.
int Project::buildIndexOf(std::string_view scene) {
    const auto& list = settings().scenes;
    auto it = std::find(list.begin(), list.end(), scene);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Looks only at row a, which is enough because writers set both directions. Layers out of range
// collide with nothing.
bool Project::layersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (settings().collisionMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

// Changes the running settings in memory only. The range check also keeps the shift below the 32
// bits of a row; a layer out of range is ignored.
void Project::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = running().collisionMatrix;
    if (collide) {
        m[static_cast<std::size_t>(a)] |= 1u << b;
        m[static_cast<std::size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<std::size_t>(a)] &= ~(1u << b);
        m[static_cast<std::size_t>(b)] &= ~(1u << a);
    }
}

} // namespace engine::data
