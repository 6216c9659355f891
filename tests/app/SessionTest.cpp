// The program's run as the tests and the program share it: its options, the state hash it logs and
// compares, and the state dump it writes at the end.

#include "support/EngineFixture.h"

#include "app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"
#include "engine/data/StateDump.h"
#include "engine/io/Files.h"
#include "engine/physics/Body2D.h"

#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace engine;
using ::testing::HasSubstr;

// Points at other objects, so the dump shows how references are written.
struct DumpProbe : Component {
    ENGINE_COMPONENT(DumpProbe, Component)
    Ref<GameObject> target;
    // A reference to a component, not an object: the dump adds a "component" key to tell the two
    // apart.
    Ref<Transform> place;
    // Stays unset so that the written form of an empty reference, a JSON null, is covered as well.
    Ref<Component> nothing;
    ENGINE_FIELDS(target, place, nothing)
};
ENGINE_REGISTER(DumpProbe)

namespace {

// A new game in the first level's test bed from a fresh user folder, run headless as the program runs it.
class GameRun {
public:
    // Extra options are appended after the fixed ones. The session has already started when the
    // constructor returns, so a test can step it or look up objects straight away.
    explicit GameRun(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--scenes",
                                         testsupport::testScenes(),
                                         "--level",
                                         "T_Field",
                                         "--headless",
                                         "--user-dir",
                                         user_.path(),
                                         "--log",
                                         user_.path() + "/timelamp.log",
                                         "--data",
                                         testsupport::repoData()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        auto options = app::parseOptions(args, error);
        EXPECT_TRUE(options) << error;
        Log::setEcho(false);
        session_ = std::make_unique<app::Session>(*options);
        EXPECT_EQ(session_->start(error), 0) << error;
    }
    // Runs n frames; the state hash after every `every`-th.
    std::vector<std::uint64_t> frames(int n, int every) {
        // Frames count from 1, so the first hash is taken after `every` frames: frames(120, 10)
        // gives twelve hashes, the last one after frame 120.
        std::vector<std::uint64_t> hashes;
        for (int i = 1; i <= n; ++i) {
            session_->step();
            if (i % every == 0) hashes.push_back(hash());
        }
        return hashes;
    }
    std::uint64_t hash() { return stateHash(session_->engine()); }
    app::Session& session() { return *session_; }
    const std::string& user() const { return user_.path(); }

private:
    // Declared before the session because members are destroyed in reverse order: the session,
    // whose log and user data live in this folder, goes before the folder does.
    testsupport::TempDir user_;
    std::unique_ptr<app::Session> session_;
};

TEST(StateHash, TwoRunsOfTheSameDataAndSeedAgreeAndEveryPartOfTheStateCounts) {
    // The first run is a temporary that ends with this statement, so its session is gone before
    // the second one starts; only its hashes are kept.
    std::vector<std::uint64_t> first = GameRun({"--seed", "7"}).frames(120, 10);
    GameRun second({"--seed", "7"});
    EXPECT_EQ(second.frames(120, 10), first) << "same data, seed and input: same hashes, frame by frame";
    EXPECT_EQ(second.hash(), first.back()) << "hashing reads the state and changes nothing";

    GameObject* checkpoint = find("Checkpoint");
    auto* player = findObjectOfType<physics::Body2D>();
    ASSERT_TRUE(checkpoint && player);
    // The changes are never undone and pile up in the second run. They capture by reference, so
    // `second`, `checkpoint` and `player` must outlive the list.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"an object moves by a hair",
         [&] {
             checkpoint->transform().translate({1e-5f, 0, 0});
         }},
        {"an object turns", [&] { checkpoint->transform().rotate(1); }},
        {"an object is renamed", [&] { checkpoint->setName("Checkpoint2"); }},
        {"an object is deactivated", [&] { checkpoint->setActive(false); }},
        {"a body speeds up",
         [&] {
             player->setVelocity(player->velocity() + Vector2{0, 1e-4f});
         }},
        {"a body spins", [&] { player->setAngularVelocity(5); }},
        {"the time moves on", [&] { second.session().engine().clock().time += 1e-6; }},
    };
    for (const auto& [what, change] : changes) {
        // Taken afresh for each change, since the state already carries all the earlier ones;
        // comparing with one hash from the start would let a change without effect pass.
        const std::uint64_t before = second.hash();
        change();
        EXPECT_NE(second.hash(), before) << what;
    }
}

TEST(StateHash, TheProgramLogsTheHashEveryNFramesInItsFixedFormat) {
    // The capture is set up ahead of the run so that it is in place when the session begins to
    // log.
    Log::Capture log;
    GameRun run({"--state-hash", "30"});
    std::vector<std::string> expected;
    // Ninety-five frames pass 30, 60 and 90, which gives three lines; the five frames left over
    // must add none.
    for (int i = 0; i < 95; ++i) {
        run.session().step();
        if (Time::frameCount() % 30 == 0)
            expected.push_back("[StateHash] frame " + std::to_string(Time::frameCount()) + " " +
                               formatStateHash(run.hash()));
    }
    std::vector<std::string> logged;
    for (const LogLine& line : log.lines())
        if (line.message.starts_with("[StateHash]")) logged.push_back(line.message);
    // The expected hashes were computed after step() returned, so equality also shows that the
    // logged hash describes the state as it stands between frames.
    EXPECT_EQ(logged, expected);
    ASSERT_EQ(logged.size(), 3u);
    // Sixteen lower-case hex digits are the full 64 bits, so a small hash has to keep its leading
    // zeros.
    EXPECT_THAT(logged[0], ::testing::MatchesRegex(R"(\[StateHash\] frame 30 [0-9a-f]{16})"));
}

TEST(StateDump, WritesTheScenesTheirObjectsAndTheReflectedFieldsAtTheEnd) {
    GameRun run;
    const std::string path = run.user() + "/dump.json";
    // Only the sixty frames matter here; the one hash this returns is dropped.
    run.frames(60, 60);
    GameObject* player = find("Player");
    ASSERT_NE(player, nullptr);
    auto& probe = player->addComponent<DumpProbe>();
    probe.target = find("Checkpoint");
    probe.place = &player->transform();
    // Changed after the last step, like the probe above, so the dump has to show the state of this
    // moment and not that of the last frame.
    find("LevelExit")->setActive(false);

    ASSERT_TRUE(data::writeStateDump(path));
    // Nothing here throws: an unreadable file becomes the text "null", and malformed JSON becomes
    // a discarded value because exceptions are turned off. Both then fail the is_object check.
    const nlohmann::json dump = nlohmann::json::parse(io::readText(path).value_or("null"), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["frame"], 60);
    std::vector<std::string> scenes;
    for (const auto& s : dump["scenes"]) scenes.push_back(s["name"]);
    // ElementsAre fixes the order too: the objects kept across loads come first, then the level,
    // then the character's scene.
    EXPECT_THAT(scenes, ::testing::ElementsAre("KeptAcrossLoads", "T_Field", "Character"));

    // Finds an object by scene name and path. A JSON null comes back when there is none, so a
    // wrong path shows up as a failed check.
    auto object = [&](const std::string& scene, const std::string& path) {
        for (const auto& s : dump["scenes"])
            if (s["name"] == scene)
                for (const auto& o : s["objects"])
                    if (o["path"] == path) return o;
        return nlohmann::json();
    };
    const nlohmann::json feet = object("Character", "Player/GroundCheck");
    ASSERT_TRUE(feet.is_object()) << "children by their path of names";
    // The check point hangs 0.8 below the player. A local position would read the same wherever
    // the player stands, so comparing with the player's height tells the two apart.
    EXPECT_FLOAT_EQ(feet["position"]["y"].get<float>(), player->transform().position().y - 0.8f)
        << "world positions";
    EXPECT_EQ(object("T_Field", "LevelExit")["active"], false) << "inactive objects are listed too";

    const nlohmann::json components = object("Character", "Player")["components"];
    // Gives the first component of that type, or null when the list has none; the Transform check
    // below relies on that null.
    auto component = [&](const std::string& type) {
        for (const auto& c : components)
            if (c["type"] == type) return c;
        return nlohmann::json();
    };
    EXPECT_TRUE(component("Transform").is_null()) << "the transform is the position";
    EXPECT_EQ(component("Body2D")["fields"]["mass"], 1.0) << "fields through the reflection table";
    const nlohmann::json refs = component("DumpProbe")["fields"];
    // An object reference is written as its scene and object name, so it can point into another
    // scene than the one that holds it.
    EXPECT_EQ(refs["target"], (nlohmann::json{{"scene", "T_Field"}, {"object", "Checkpoint"}}));
    EXPECT_EQ(refs["place"],
              (nlohmann::json{{"scene", "Character"}, {"object", "Player"}, {"component", "Transform"}}));
    EXPECT_TRUE(refs["nothing"].is_null());
}

TEST(StateDump, TheProgramWritesItAtExitAndRefusesAPlaceItCannotWrite) {
    // One capture spans all three runs, which is why it is cleared before the last finish().
    Log::Capture log;
    {
        GameRun run({"--frames", "3"});
        ASSERT_TRUE(run.session().finish()) << "no --dump-state: nothing to write";
    }
    testsupport::TempDir dir;
    {
        // The option --frames 3 is what turns done() true; without a frame limit this loop would
        // have no end of its own.
        GameRun run({"--frames", "3", "--dump-state", dir.path() + "/state.json"});
        while (!run.session().done()) run.session().step();
        ASSERT_TRUE(run.session().finish());
    }
    EXPECT_THAT(io::readText(dir.path() + "/state.json").value_or(""), HasSubstr(R"("frame": 3)"));
    // The folders of this path do not exist. Starting still succeeds, as the constructor checks,
    // and the failure appears only when finish() tries to write.
    GameRun bad({"--dump-state", dir.path() + "/missing/folder/state.json"});
    // Drops the lines of the earlier runs and of this start, so that the single warning counted
    // below belongs to finish().
    log.clear();
    EXPECT_FALSE(bad.session().finish());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains("[StateDump] " + dir.path() + "/missing/folder/state.json cannot be written"));
}

TEST(Options, ScenesNamesAFolderReadBeforeTheDataScenesAndAMissingOneIsRefused) {
    // The folder's scene is read in place of the data scene of that name; the others still load.
    testsupport::TempDir scenes;
    // A marker object under the name of a scene that the data has too; finding it later tells
    // which of the two was read.
    ASSERT_TRUE(io::writeTextAtomic(scenes.path() + "/Boot.json",
                                    R"({"objects":[{"id":1,"name":"Stand-in","components":[]}]})"));
    std::string error;
    auto options = app::parseOptions(
        {"--scenes", scenes.path(), "--headless", "--data", testsupport::repoData(), "--frames", "1"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->scenesDir, scenes.path());
    {
        // Declared before the session so that the folder outlives it. The block also ends this
        // session before the next one is built from the same options.
        testsupport::TempDir user;
        options->userDir = user.path();
        app::Session run(*options);
        ASSERT_EQ(run.start(error), 0) << error;
        EXPECT_NE(find("Stand-in"), nullptr) << "the folder's Boot";
        EXPECT_NE(SceneManager::loadScene("Menu"), nullptr) << "data/scenes behind it";
    }

    // Set on the parsed options directly, so the check under test is the one in start(), which
    // answers 2 and fills `error`.
    options->scenesDir = scenes.path() + "/missing";
    app::Session missing(*options);
    EXPECT_EQ(missing.start(error), 2);
    EXPECT_EQ(error, "--scenes: '" + scenes.path() + "/missing' is not a folder");
    EXPECT_FALSE(app::parseOptions({"--scenes"}, error));
    EXPECT_EQ(error, "option --scenes needs a value");
}

TEST(Options, StateHashAndDumpStateTakeTheirValues) {
    struct Case {
        std::vector<std::string> args;
        std::string error; // empty: accepted
    };
    // Only the first row is accepted, so the values checked in the loop are that row's. The seed
    // 4294967296 is 2 to the power of 32, one more than the largest accepted value.
    const std::vector<Case> cases = {
        {{"--state-hash", "90", "--dump-state", "out.json"}, ""},
        {{"--state-hash", "0"}, "--state-hash takes a number of frames from 1, not '0'"},
        {{"--state-hash", "ten"}, "--state-hash takes a number of frames from 1, not 'ten'"},
        {{"--state-hash"}, "option --state-hash needs a value"},
        {{"--dump-state"}, "option --dump-state needs a value"},
        {{"--frames", "-1"}, "--frames takes a whole number of frames, not '-1'"},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case: an accepted one must leave it empty, which a message from
        // the row before would spoil.
        std::string error;
        const auto options = app::parseOptions(c.args, error);
        EXPECT_EQ(options.has_value(), c.error.empty()) << c.args[0];
        EXPECT_EQ(error, c.error);
        if (options) {
            EXPECT_EQ(options->stateHashEvery, 90);
            EXPECT_EQ(options->dumpStateFile, "out.json");
        }
    }
    EXPECT_THAT(app::usage(), HasSubstr("--state-hash N"));
    EXPECT_THAT(app::usage(), HasSubstr("--dump-state FILE"));
}

} // namespace
