/*
 * Carries one run from its options to its end. start builds the engine, applies the settings that
 * need it, loads the first scene and, if asked, begins or continues a game. The caller then
 * alternates done and step, and calls finish once at the end. step and done assert that the engine
 * exists, so start has to come first. The session owns the engine and keeps its own count of
 * frames, which decides when the --frames limit is reached.
 */
#include "app/Session.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/StateHash.h"
#include "engine/data/FileSceneSource.h"
#include "engine/data/Project.h"
#include "engine/data/StateDump.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowPresenter.h"
#include "game/Scripts/Managers/GameController.h"

namespace app {

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() = default;

// Returns 2 when an option's folder or file is refused and 1 when the scene or the game cannot be
// started.
int Session::start(std::string& error) {
    engine::EngineOptions eo;
    eo.dataDir = options_.dataDir;
    eo.userDir = options_.userDir;
    eo.logFile = options_.logFile;
    eo.seed = options_.seed;
    eo.headless = options_.headless || !engine::render::displayAvailable();
    eo.fixedScreenWidth = options_.screenWidth;
    eo.fixedScreenHeight = options_.screenHeight;
    // A replay runs without the network even in a window, as a headless run does.
    eo.network = !eo.headless && options_.replayFile.empty();
    if (!options_.scenesDir.empty() && !engine::io::isDirectory(options_.scenesDir)) {
        error = "--scenes: '" + options_.scenesDir + "' is not a folder";
        return 2;
    }
    engine_ = std::make_unique<engine::Engine>(eo);
    // Has to precede loadScene below, or the first scene could not come from the extra folder.
    if (!options_.scenesDir.empty())
        engine_->scenes().setSource(std::make_unique<engine::data::FileSceneSource>(options_.scenesDir));
    if (!options_.adMode.empty()) {
        // Starts from the current settings so that only the mode changes.
        engine::platform::AdSettings ads = engine::platform::ads().settings();
        ads.mode = *engine::platform::adModeNamed(options_.adMode);
        engine::platform::ads().configure(std::move(ads));
    }
    // An explicit frame wins, then the last frame of --frames, then 1: "--frames 300" alone
    // captures frame 300.
    if (!options_.screenshotFile.empty())
        engine::render::requestScreenshot(options_.screenshotFile,
                                          options_.screenshotFrame > 0
                                              ? options_.screenshotFrame
                                              : (options_.frames > 0 ? options_.frames : 1));
    if (!options_.replayFile.empty() && !engine::input::startReplay(options_.replayFile, error)) {
        error = "--replay refused: " + error;
        return 2;
    }
    if (!options_.recordFile.empty() && !engine::input::startRecording(options_.recordFile, error)) {
        error = "--record: " + error;
        return 2;
    }

    const std::string scene =
        options_.scene.empty() ? engine::data::Project::settings().bootScene : options_.scene;
    if (scene.empty()) {
        error = "no boot scene is set in " + options_.dataDir + "/project/build.json";
        return 1;
    }
    if (!engine::SceneManager::loadScene(scene)) {
        error = "scene '" + scene + "' cannot be loaded (see the log)";
        return 1;
    }
    engine::Log::info("[timelamp] scene '" + scene + "' loaded");
    if (options_.newGame || options_.continueGame) {
        auto* gc = engine::findObjectOfType<Veskal::GameController>();
        if (!gc) {
            error = "scene '" + scene + "' has no GameController to start the game with";
            return 1;
        }
        // Tested before newGame because --level sets both. The new game is begun first, then the
        // named level is loaded.
        if (!options_.level.empty()) {
            gc->newGame();
            gc->StartLoading(options_.level);
        } else if (options_.newGame)
            gc->newGame();
        else
            gc->LoadLevel();
    }
    return 0;
}

void Session::step() {
    ENGINE_ASSERT(engine_);
    engine_->step();
    ++frames_;
    // The first test also keeps the modulo from dividing by 0 when hashing is off. With N = 60 a
    // line is logged at frame counts 60, 120 and so on.
    if (options_.stateHashEvery > 0 && engine_->clock().frameCount % options_.stateHashEvery == 0)
        engine::Log::info(engine::stateHashLine(*engine_));
}

bool Session::done() const {
    // A negative limit means none, so such a run ends only when the game asks to quit.
    ENGINE_ASSERT(engine_);
    return (options_.frames >= 0 && frames_ >= options_.frames) || engine_->quitRequested();
}

bool Session::finish() {
    engine::Log::info("[timelamp] stopped after " + std::to_string(frames_) + " frames");
    // With no dump file asked for, this counts as success.
    return options_.dumpStateFile.empty() || engine::data::writeStateDump(options_.dumpStateFile);
}

} // namespace app
