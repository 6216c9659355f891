/*
 * Gives each engine test its own engine, log capture and user folder, and takes them down in
 * reverse order. The folder is a member of the fixture, so it outlives the engine that writes into
 * it. Tests advance time only through frames and stepUntil; nothing runs between those calls.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/data/FileSceneSource.h"
#include "game/Scripts/Managers/GameController.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    // The process id separates test programs running at once, and the counter separates folders
    // within one process: names end in -0, then -1.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("timelamp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string repoData() { return std::string(TIMELAMP_SOURCE_DIR) + "/data"; }

std::string testPath(const std::string& relative) { return std::string(TIMELAMP_TEST_DIR) + "/" + relative; }

std::string testScenes() { return std::string(TIMELAMP_SOURCE_DIR) + "/tests/replays/scenes"; }

bool startTestBed(engine::Engine& engine) {
    // The source has to be set before loadScene, which looks "Boot" up through it.
    engine.scenes().setSource(std::make_unique<engine::data::FileSceneSource>(testScenes()));
    if (!engine::SceneManager::loadScene("Boot")) return false;
    auto* gc = engine::findObjectOfType<Veskal::GameController>();
    if (!gc) return false;
    gc->newGame();
    gc->StartLoading("T_Field");
    return true;
}

EngineTest::EngineTest(std::string dataDir) : dataDir_(std::move(dataDir)) {}

void EngineTest::SetUp() {
    engine::Log::setEcho(false);
    log_ = std::make_unique<engine::Log::Capture>();
    engine::EngineOptions o;
    o.dataDir = dataDir_;
    o.userDir = userDir_.path();
    o.logToFile = false;
    engine_ = std::make_unique<engine::Engine>(o);
}

void EngineTest::TearDown() {
    // The engine goes first, so the capture is still there for whatever it logs while shutting
    // down.
    engine_.reset();
    log_.reset();
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step();
}

bool EngineTest::stepUntil(const std::function<bool()>& done, int frameLimit) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last. It must bear being called again after it has held.
    for (int i = 0; i < frameLimit && !done(); ++i) engine_->step();
    return done();
}

} // namespace testsupport
