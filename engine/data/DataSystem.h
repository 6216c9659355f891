#pragma once
// The data module's engine system: the project settings of this engine's data folder and the files it
// has read by name (resources, prefabs). Everything here dies with the engine, so two engines never
// share settings or cached files.

#include "engine/core/Engine.h"
#include "engine/data/Project.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine::data {

class DataSystem : public System {
public:
    // Reads the project settings of the engine's data folder (see Project.h).
    explicit DataSystem(Engine& engine);
    ~DataSystem() override;

    // The running engine's data system, or null when no engine runs.
    static DataSystem* current();

    ProjectSettings& project() { return project_; }
    // Resource texts by name as asked for (nullopt: missing), and their parsed JSON (null: not JSON).
    std::map<std::string, std::optional<std::string>, std::less<>>& resourceTexts() { return resourceTexts_; }
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>>& resourceJsons() {
        return resourceJsons_;
    }
    // Parsed prefab files by name (null: missing or malformed).
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>>& prefabs() { return prefabs_; }

private:
    ProjectSettings project_;
    std::map<std::string, std::optional<std::string>, std::less<>> resourceTexts_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> resourceJsons_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> prefabs_;
};

} // namespace engine::data
