// The main thread's cost of taking a checkpoint: LevelController.Save on a level of 40 saveable
// objects, with the store in a folder on the real file system (not a memory one), so that file
// durability costs what it costs on a player's disk.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/Checkpoint.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

void BM_LevelControllerSave(benchmark::State& state) {
    const std::filesystem::path userDir =
        std::filesystem::path(TIMELAMP_SOURCE_DIR) / ("build-bench-user-" + std::to_string(::getpid()));
    std::filesystem::create_directories(userDir);
    Log::setEcho(false);
    {
        EngineOptions options;
        options.dataDir = std::string(TIMELAMP_SOURCE_DIR) + "/data";
        options.userDir = userDir.string();
        options.logToFile = false;
        Engine engine(options);
        SceneManager::createScene("B_Level");
        auto& lc = GameObject::create("Store").addComponent<Veskal::LevelController>();
        GameObject::create("GC").addComponent<Veskal::GameController>().currentlevel = 3;
        for (int i = 0; i < 40; ++i) {
            GameObject& g = GameObject::create("Checkpoint" + std::to_string(i));
            g.transform().setPosition({static_cast<float>(i), 2, 0});
            g.addComponent<Veskal::Checkpoint>();
        }
        lc.Init(false);
        for (auto _ : state) lc.Save();
    }
    std::filesystem::remove_all(userDir);
}
BENCHMARK(BM_LevelControllerSave)->Unit(benchmark::kMicrosecond);

} // namespace
