#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

namespace engine::render {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> names{"Background", "Default", "Foreground"};
    std::set<std::string, std::less<>> reported;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void SortingLayers::load(const std::string& dataDir) {
    std::vector<std::string> names{"Background", "Default", "Foreground"};
    if (auto text = io::readText(io::join(dataDir, "project/tags.json"))) {
        const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("sortingLayers") && j["sortingLayers"].is_array()) {
            names.clear();
            for (const auto& n : j["sortingLayers"])
                if (n.is_string()) names.push_back(n.get<std::string>());
        }
    }
    set(std::move(names));
}

void SortingLayers::set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.names = std::move(names);
    s.reported.clear();
}

const std::vector<std::string>& SortingLayers::names() { return state().names; }

int SortingLayers::rank(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == name) return static_cast<int>(i);
    if (s.reported.insert(std::string(name)).second)
        Log::warning("[SortingLayers] unknown sorting layer '" + std::string(name) + "'; sorted as Default");
    for (std::size_t i = 0; i < s.names.size(); ++i)
        if (s.names[i] == "Default") return static_cast<int>(i);
    return 0;
}

} // namespace engine::render
