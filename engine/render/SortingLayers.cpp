/*
 * Turns a layer name into its position in the running engine's list. The list lives in the project
 * settings and the names already warned about in a per-engine system, so the class holds no state
 * of its own.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataSystem.h"

#include <set>

namespace engine::render {

namespace {

// The unknown layer names one engine has warned about.
class SortingLayerWarnings : public System {
public:
    explicit SortingLayerWarnings(Engine&) {}

    std::set<std::string, std::less<>> reported;
};

ENGINE_MODULE(SortingLayerWarnings, 1)

} // namespace

void SortingLayers::set(std::vector<std::string> names) {
    Engine::currentSystem<data::DataSystem>().project().sortingLayers =
        data::Project::withDefaultSortingLayer(std::move(names));
    // A name unknown to the old list may be in the new one or be missing again, so each gets a
    // fresh warning.
    Engine::currentSystem<SortingLayerWarnings>().reported.clear();
}

const std::vector<std::string>& SortingLayers::names() { return data::Project::settings().sortingLayers; }

int SortingLayers::rank(std::string_view name) {
    const std::vector<std::string>& list = names();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    // insert reports true only for a name not yet in the set, which keeps repeated lookups from
    // flooding the log.
    if (Engine::currentSystem<SortingLayerWarnings>().reported.insert(std::string(name)).second)
        Log::warning("[SortingLayers] unknown sorting layer '" + std::string(name) + "'; sorted as Default");
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == "Default") return static_cast<int>(i);
    return 0;
}

} // namespace engine::render
