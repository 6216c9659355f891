#pragma once
// A headless engine for one test: its own temporary user folder, a chosen data folder, and a log capture.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testsupport {

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The repository's data folder.
std::string repoData();
// A folder under the calling test program's source folder (e.g. "fixtures/data").
std::string testPath(const std::string& relative);
// The tests' own scenes (tests/replays/scenes: "T_Field", the first level's test bed), which the
// replays read through the program's --scenes.
std::string testScenes();
// Reads testScenes() before data/scenes, loads "Boot" and starts a new game in "T_Field", as
// `--scenes tests/replays/scenes --level T_Field` does; false when that cannot start.
bool startTestBed(engine::Engine& engine);

class EngineTest : public ::testing::Test {
protected:
    // Starts an engine on `dataDir` (default: the repository's data folder) before each test.
    explicit EngineTest(std::string dataDir = repoData());
    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *engine_; }
    // Runs n frames of the headless step.
    void frames(int n);
    // Steps frame by frame until `done` holds, at most `frameLimit` frames; whether it held.
    bool stepUntil(const std::function<bool()>& done, int frameLimit);

    TempDir userDir_;
    std::string dataDir_;
    std::unique_ptr<engine::Log::Capture> log_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
