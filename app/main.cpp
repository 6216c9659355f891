// The timelamp program: boots the engine on the data folder and runs the boot scene.

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/data/Project.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowPresenter.h"
#include "game/Scripts/Managers/GameController.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "timelamp: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << app::usage();
        return 0;
    }

    engine::EngineOptions eo;
    eo.dataDir = options->dataDir;
    eo.userDir = options->userDir;
    eo.logFile = options->logFile;
    eo.seed = options->seed;
    eo.headless = options->headless || !engine::render::displayAvailable();
    engine::Engine engine(eo);
    if (!options->screenshotFile.empty())
        engine::render::requestScreenshot(options->screenshotFile,
                                          options->screenshotFrame > 0 ? options->screenshotFrame
                                                                       : (options->frames > 0 ? options->frames : 1));
    if (!options->replayFile.empty() && !engine::input::startReplay(options->replayFile, error)) {
        std::cerr << "timelamp: --replay refused: " << error << "\n";
        return 2;
    }
    if (!options->recordFile.empty() && !engine::input::startRecording(options->recordFile, error)) {
        std::cerr << "timelamp: --record: " << error << "\n";
        return 2;
    }

    std::string scene = options->scene.empty() ? engine::data::Project::settings().bootScene : options->scene;
    if (scene.empty()) {
        std::cerr << "timelamp: no boot scene is set in " << options->dataDir << "/project/build.json\n";
        return 1;
    }
    if (!engine::SceneManager::loadScene(scene)) {
        std::cerr << "timelamp: scene '" << scene << "' cannot be loaded (see the log)\n";
        return 1;
    }
    engine::Log::info("[timelamp] scene '" + scene + "' loaded");
    if (options->newGame || options->continueGame) {
        auto* gc = engine::findObjectOfType<Veskal::GameController>();
        if (!gc) {
            std::cerr << "timelamp: scene '" << scene << "' has no GameController to start the game with\n";
            return 1;
        }
        if (options->newGame)
            gc->newGame();
        else
            gc->LoadLevel();
    }

    int frames = 0;
    while ((options->frames < 0 || frames < options->frames) && !engine.quitRequested()) {
        engine.step();
        ++frames;
    }
    engine::Log::info("[timelamp] stopped after " + std::to_string(frames) + " frames");
    return 0;
}
