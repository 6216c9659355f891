#pragma once
// The engine a benchmark runs on: headless, on the project's data, in a user folder of its own that
// goes with it; and the same engine drawing every frame of a 1280 x 720 screen into one scene.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace benchsupport {

struct BenchEngine {
    std::filesystem::path userDir;
    std::unique_ptr<engine::Engine> engine;

    // `name` tells the benchmark's user folder from the others'.
    explicit BenchEngine(const std::string& name) {
        engine::Log::setEcho(false);
        userDir = std::filesystem::temp_directory_path() /
                  ("timelamp-bench-" + name + "-" + std::to_string(::getpid()));
        engine::EngineOptions o;
        o.dataDir = std::string(TIMELAMP_SOURCE_DIR) + "/data";
        o.userDir = userDir.string();
        o.logToFile = false;
        engine = std::make_unique<engine::Engine>(o);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    ~BenchEngine() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(userDir, ec);
    }
};

struct ScreenEngine : BenchEngine {
    engine::render::RenderSystem* render = nullptr;

    ScreenEngine(const std::string& name, const std::string& scene) : BenchEngine(name) {
        render = engine->system<engine::render::RenderSystem>();
        render->setResolution(1280, 720, false);
        render->setAlwaysDraw(true);
        engine::SceneManager::createScene(scene);
    }
};

} // namespace benchsupport
