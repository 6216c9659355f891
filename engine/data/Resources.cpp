#include "engine/data/Resources.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace engine::data {
namespace {

struct Cache {
    std::map<std::string, std::optional<std::string>, std::less<>> texts;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> jsons;
};

Cache& cache() {
    static Cache c;
    return c;
}

// A resource name never leaves the resources folder.
bool safeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos;
}

std::optional<std::string> readResource(std::string_view name) {
    if (!safeName(name)) return std::nullopt;
    std::string base = io::join(io::dataPath(), "resources/" + std::string(name));
    for (const char* ext : {"", ".json", ".txt"})
        if (auto t = io::readText(base + ext)) return t;
    return std::nullopt;
}

} // namespace

std::optional<std::string> Resources::text(std::string_view name) {
    auto& texts = cache().texts;
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    auto t = readResource(name);
    texts.emplace(std::string(name), t);
    return t;
}

const nlohmann::json* Resources::json(std::string_view name) {
    auto& jsons = cache().jsons;
    if (auto it = jsons.find(name); it != jsons.end()) return it->second.get();
    std::unique_ptr<nlohmann::json> parsed;
    if (auto t = text(name)) {
        auto j = nlohmann::json::parse(*t, nullptr, false);
        if (!j.is_discarded()) parsed = std::make_unique<nlohmann::json>(std::move(j));
    }
    if (!parsed) Log::warning("[Resources] '" + std::string(name) + "' is missing or is not JSON.");
    const nlohmann::json* result = parsed.get();
    jsons.emplace(std::string(name), std::move(parsed));
    return result;
}

void Resources::clear() {
    cache().texts.clear();
    cache().jsons.clear();
}

} // namespace engine::data
