/*
 * Prepares the file layer in a fixed order that later steps depend on: the folders come first,
 * then the log file, then the project settings, whose company and product names go to Application
 * together with the resolved paths.
 */
#include "engine/data/DataSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/data/FileSceneSource.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine::data {

// The lowest order: other modules read the project settings when they are created.
ENGINE_MODULE(DataSystem, std::numeric_limits<int>::min())

DataSystem::DataSystem(Engine& engine) : logToFile_(engine.options().logToFile) {
    const EngineOptions& options = engine.options();
    // Both roots are set before the first path is asked for below.
    io::setDataPath(options.dataDir);
    io::setUserRootOverride(options.userDir);
    // The persistent data folder always exists, as the platform guarantees on phones.
    io::createDirectories(io::persistentDataPath());
    if (logToFile_) {
        std::string path = options.logFile;
        // With no logFile option the log goes into the user root, which is created first; a given
        // path is used as it stands.
        if (path.empty()) {
            io::createDirectories(io::userRoot());
            path = io::join(io::userRoot(), "timelamp.log");
        }
        io::openLogFile(path);
    }
    project_ = Project::read(options.dataDir);
    Project::apply(project_);
    Application::setInfo(
        {io::dataPath(), io::persistentDataPath(), project_.companyName, project_.productName});
    engine.scenes().setSource(std::make_unique<FileSceneSource>());
}

DataSystem::~DataSystem() {
    // The flag was copied at construction, so a log this instance did not open is left alone.
    if (logToFile_) io::openLogFile("");
}

DataSystem* DataSystem::current() {
    ENGINE_ASSERT_MAIN_THREAD();
    Engine* e = Engine::currentOrNull();
    return e ? e->system<DataSystem>() : nullptr;
}

} // namespace engine::data
