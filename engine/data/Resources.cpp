/*
 * Looks names up in two caches held by the running engine's data system, one for raw text and one
 * for parsed JSON. A JSON request that misses its own cache goes through the text lookup, so a
 * parsed file is kept in both forms. Failed lookups are cached like successful ones.
 */
#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/data/DataSystem.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

namespace engine::data {
namespace {

DataSystem& dataSystem() { return Engine::currentSystem<DataSystem>(); }

} // namespace

std::optional<std::string> Resources::text(std::string_view name) {
    auto& texts = dataSystem().resourceTexts();
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    std::optional<std::string> found;
    if (const auto base = io::assetPath("Resources", "resources", name))
        for (const char* ext : {"", ".json", ".txt"})
            if ((found = io::readText(*base + ext))) break;
    // A miss is stored as nullopt too, so later calls return it without touching the disk again.
    texts.emplace(std::string(name), found);
    return found;
}

const nlohmann::json* Resources::json(std::string_view name) {
    auto& jsons = dataSystem().resourceJsons();
    if (auto it = jsons.find(name); it != jsons.end()) return it->second.get();
    std::unique_ptr<nlohmann::json> parsed;
    if (const auto t = text(name)) {
        std::string error;
        if (auto j = io::parseJson(*t, error))
            parsed = std::make_unique<nlohmann::json>(std::move(*j));
        else
            Log::warning("[Resources] '" + std::string(name) + "': malformed JSON at " + error);
    } else if (io::safeAssetName(name)) {
        Log::warning("[Resources] '" + std::string(name) + "' is missing.");
    }
    // Taken before the move below; it stays valid because the map takes over the unique_ptr while
    // the document stays where it is on the heap.
    const nlohmann::json* result = parsed.get();
    jsons.emplace(std::string(name), std::move(parsed));
    return result;
}

} // namespace engine::data
