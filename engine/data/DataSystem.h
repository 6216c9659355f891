#pragma once
// The data module's engine system. Created before every other module (lowest order), it points the
// file layer at the engine's folders, opens the log file, reads the project settings and installs the
// scene source, so core itself reads no files; it closes the log file when the engine goes. It also
// keeps the files read by name (resources, prefabs). Everything here dies with the engine, so two
// engines never share settings or cached files. It has no frame hooks.

#include "engine/core/Engine.h"
#include "engine/data/Project.h"

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine::data {

class DataSystem final : public System {
public:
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
    bool logToFile_;
    ProjectSettings project_;
    std::map<std::string, std::optional<std::string>, std::less<>> resourceTexts_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> resourceJsons_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> prefabs_;
};

} // namespace engine::data
