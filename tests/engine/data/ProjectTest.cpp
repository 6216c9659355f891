/*
 * Checks how project settings are read from small JSON files and what becomes of bad ones. A
 * fixture writes one file, starts capturing the log and then builds an engine on that folder. The
 * tests read the results through static accessors, which answer for whichever engine is alive, and
 * count the captured lines to see that a fault is reported once. The table of bad settings runs
 * through one shared test body.
 */
#include "engine/data/Project.h"

#include "support/EngineFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/SortingLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using engine::data::ProjectSettings;

namespace {

// An engine on a data folder whose project folder holds one settings file with the given text.
class ProjectFile : public ::testing::Test {
protected:
    void start(const std::string& file, const std::string& text) {
        io::createDirectories(io::join(data_.path(), "project"));
        io::writeTextAtomic(io::join(data_.path(), "project/" + file), text);
        Log::setEcho(false);
        // Capturing starts before the engine is built, so that warnings logged during its start
        // are counted too.
        log_ = std::make_unique<Log::Capture>();
        engine_ = makeEngine();
    }
    // Kept apart from start() so that a test can build a second engine on the same folders without
    // writing the file again.
    std::unique_ptr<Engine> makeEngine() const {
        EngineOptions o;
        o.dataDir = data_.path();
        o.userDir = user_.path();
        o.logToFile = false;
        return std::make_unique<Engine>(o);
    }
    void TearDown() override {
        engine_.reset();
        log_.reset();
    }
    // Lines about the settings file (the files the fixture leaves out have their own).
    int warningsAbout(const std::string& file) const { return log_->count("project/" + file); }

    testsupport::TempDir data_, user_;
    std::unique_ptr<Log::Capture> log_;
    std::unique_ptr<Engine> engine_;
};

struct BadSetting {
    const char* file;
    const char* text;
    const char* place; // what the one warning names besides the file
};

class BadSettings : public ProjectFile, public ::testing::WithParamInterface<BadSetting> {};

// A bad file or value keeps the defaults, with one warning naming the file and the place; nothing throws.
TEST_P(BadSettings, KeepTheDefaultsWithOneWarning) {
    const BadSetting& bad = GetParam();
    start(bad.file, bad.text);
    const ProjectSettings defaults;
    const ProjectSettings& s = data::Project::settings();
    EXPECT_EQ(s.gravity, defaults.gravity);
    EXPECT_EQ(s.queriesHitTriggers, defaults.queriesHitTriggers);
    EXPECT_EQ(s.tags, defaults.tags);
    EXPECT_EQ(s.sortingLayers, defaults.sortingLayers);
    EXPECT_EQ(s.scenes, defaults.scenes);
    EXPECT_EQ(warningsAbout(bad.file), 1);
    // The place text must turn up once in the whole capture, so a second report of the same fault
    // fails the test as surely as none.
    EXPECT_EQ(log_->count(bad.place), 1) << bad.place;
}

// The two large numbers fail at different stages: 1e999 does not fit a double, so parsing stops
// and the warning gives a line and column, while 1e300 parses but exceeds the float range of about
// 3.4e38, so the warning names the field.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadSetting{"physics.json", R"({"gravity":{"x":"a"}})", "gravity.x: expected a number"},
        BadSetting{"physics.json", R"({"gravity":{"y":1e999}})", "line 1, column"},
        BadSetting{"physics.json", R"({"gravity":{"y":1e300}})", "gravity.y: expected a number"},
        BadSetting{"physics.json", R"({"gravity":[0,-1]})", "gravity: expected an object"},
        BadSetting{"physics.json", R"({"queriesHitTriggers":"yes"})", "queriesHitTriggers: expected true"},
        BadSetting{"physics.json", "[1,2]", "top level: expected an object"},
        BadSetting{"tags.json", R"({"tags":["a",3]})", "tags: expected a list of strings"},
        BadSetting{"tags.json", R"({"sortingLayers":"Front"})", "sortingLayers: expected a list"},
        BadSetting{"tags.json", "{\"tags\":\n[", "line 2, column"},
        BadSetting{"build.json", R"({"scenes":{"a":1}})", "scenes: expected a list of strings"},
        BadSetting{"build.json", "", "line 1, column 1"}));

TEST_F(ProjectFile, SortingLayersComeFromTheTagsFileWithDefaultAlwaysPresent) {
    start("tags.json", R"({"sortingLayers":["Sky","Ground"]})");
    EXPECT_EQ(render::SortingLayers::names(), (std::vector<std::string>{"Default", "Sky", "Ground"}));
    // Default takes rank 0 although the file does not list it, which moves Sky to 1 and Ground to
    // 2.
    EXPECT_EQ(render::SortingLayers::rank("Ground"), 2);
    EXPECT_EQ(render::SortingLayers::rank("Nowhere"), 0);
    // The second lookup is there for the count below: an unknown name falls back to rank 0 both
    // times but is logged once.
    EXPECT_EQ(render::SortingLayers::rank("Nowhere"), 0);
    EXPECT_EQ(log_->count("unknown sorting layer 'Nowhere'"), 1);
}

// Settings belong to the engine that read them: a change made under one engine is gone in the next.
TEST_F(ProjectFile, EachEngineReadsItsOwnSettings) {
    start("physics.json", R"({"gravity":{"x":1,"y":-2}})");
    EXPECT_EQ(data::Project::settings().gravity, (Vector2{1, -2}));
    data::Project::setLayersCollide(3, 4, false);
    render::SortingLayers::set({"Back"});
    engine_.reset();
    EXPECT_EQ(data::Project::settings().gravity, ProjectSettings().gravity) << "no engine: the defaults";
    engine_ = makeEngine();
    EXPECT_EQ(data::Project::settings().gravity, (Vector2{1, -2}));
    // The file says nothing of layer pairs, so under the new engine 3 and 4 must be back to
    // colliding.
    EXPECT_TRUE(data::Project::layersCollide(3, 4));
    EXPECT_EQ(render::SortingLayers::names(), ProjectSettings().sortingLayers);
}

} // namespace
