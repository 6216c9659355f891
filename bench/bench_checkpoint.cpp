// The main thread's cost of taking a checkpoint: LevelController.Save on a level of 40 saveable
// objects, one of which changes between checkpoints, as when the player reaches the next one. The
// store is in a folder on the real file system (not a memory one), so that file durability costs
// what it costs on a player's disk.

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
#include <vector>

using namespace engine;

namespace {

// Argument 0: only the records change (the player reached a checkpoint); 1: "last" changes as well
// (the first checkpoint after a level change), so the unit needs its journal.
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
        auto& gc = GameObject::create("GC").addComponent<Veskal::GameController>();
        gc.currentlevel = 3;
        std::vector<Veskal::Checkpoint*> checkpoints;
        for (int i = 0; i < 40; ++i) {
            GameObject& g = GameObject::create("Checkpoint" + std::to_string(i));
            g.transform().setPosition({static_cast<float>(i), 2, 0});
            checkpoints.push_back(&g.addComponent<Veskal::Checkpoint>());
        }
        lc.Init(false);
        int reached = 0;
        for (auto _ : state) {
            Veskal::Checkpoint* next = checkpoints[static_cast<std::size_t>(reached++ % 40)];
            next->done = !next->done;
            if (state.range(0) == 1) gc.currentlevel = 3 + reached % 2;
            lc.Save();
        }
    }
    std::filesystem::remove_all(userDir);
}
BENCHMARK(BM_LevelControllerSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
