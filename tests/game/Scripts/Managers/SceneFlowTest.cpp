/*
 * Drives the game controller's scene changes from a resting boot scene and checks what is
 * requested, loaded and written to disk. A case boots first, asks the controller for a change and
 * then steps the engine, because a request is carried out over later frames. Some cases count
 * exact frames, others step until a condition holds or a limit runs out. Proof comes from the
 * controller's fields, the loaded scenes and the files in the persistent folder: each level's keys
 * and records, the last level and the settings. Sounds are followed by a watcher that sees a
 * change only when it is polled after a step.
 */
#include "support/EngineFixture.h"

#include "engine/audio/EventInstance.h"
#include "engine/core/Objects.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/LocalScripts/Menu/BootToMenu.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <functional>
#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;

namespace {

// A sound playing in the scene being left, and the frames on which the wind-down stops and releases it.
struct WindDownWatch {
    WindDownWatch() : ev("event:/VO/Boy/i_need_a_key") {
        GameObject& g = GameObject::create("GlobalController");
        g.setTag("GlobalController");
        g.addComponent<SoundManager>();
        ev.Init();
        ev.Play(0);
    }
    // Called after every frame.
    void look() {
        // A label carries the frame on which a change is first seen, so a look left out between
        // two steps moves it to a later frame.
        const std::string frame = std::to_string(Time::frameCount());
        // The flag records a stop once. A case that plays the sound again has to clear it, or the
        // second stop goes unrecorded.
        if (!stopped && ev.instance.playbackState() == audio::PlaybackState::Stopped) {
            stopped = true;
            calls.push_back("Step1@" + frame);
        }
        if (!released && ev.CheckInit() == false) {
            released = true;
            calls.push_back("Step2@" + frame);
        }
    }
    AudioEvent ev;
    bool stopped = false;
    bool released = false;
    std::vector<std::string> calls;
};

class SceneFlow : public testsupport::EngineTest {
protected:
    // The checks in here are EXPECT because the fatal ASSERT macros return without a value, which
    // a function returning a reference does not allow.
    GameController& boot() {
        EXPECT_TRUE(SceneManager::loadScene("Boot"));
        // These cases time changes from a resting boot scene, not its own way on to the menu.
        for (auto* forward : findObjectsOfType<BootToMenu>()) forward->setEnabled(false);
        GameController* gc = findObjectOfType<GameController>();
        EXPECT_NE(gc, nullptr);
        return *gc;
    }
    // Steps until the condition holds; false after `limit` frames.
    bool runUntil(const std::function<bool()>& done, int limit = 300) { return stepUntil(done, limit); }
    // The key file alone would not do: it stays on disk from an earlier visit. On a return to the
    // level, the active scene and the cleared loadcheckpoint flag have to tell that the new load
    // is through.
    bool levelReady(const std::string& level) {
        return runUntil([&] {
            Scene* s = SceneManager::activeScene();
            return s && s->name() == level && SceneManager::isLoaded("Character") &&
                   !findObjectOfType<GameController>()->loadcheckpoint &&
                   io::exists(io::join(io::persistentDataPath(), level + "_a"));
        });
    }
    // A missing file reads as a marker text, so a failed match shows it as missing and not as
    // empty.
    std::string file(const std::string& name) {
        return io::readText(io::join(io::persistentDataPath(), name)).value_or("<missing>");
    }
    std::string lastFile() { return io::readText(LevelController::LastFilePath()).value_or("<missing>"); }
};

TEST_F(SceneFlow, WindDownStopsSoundsOnFrame2ReleasesOnFrame6AndShowsLoadingOnFrame11) {
    GameController& gc = boot();
    WindDownWatch sm;
    engine().step();
    ASSERT_EQ(sm.ev.instance.playbackState(), audio::PlaybackState::Playing);
    // The next step counts as frame 1. If first is 10, the stop is due at 11, the release at 15
    // and the loading screen at 20, since 20 - 10 + 1 = 11.
    int first = Time::frameCount() + 1;
    gc.StartLoading("Menu");
    int loadingFrame = 0;
    for (int i = 0; i < 12 && !loadingFrame; ++i) {
        engine().step();
        sm.look();
        if (gc.loadingScreen) loadingFrame = Time::frameCount() - first + 1;
    }
    EXPECT_THAT(sm.calls, ::testing::ElementsAre("Step1@" + std::to_string(first + 1),
                                                 "Step2@" + std::to_string(first + 5)));
    EXPECT_EQ(loadingFrame, 11);
}

// The first count stands at frame 3 when the second request comes. Had it gone on, the next three
// steps would be frames 4 to 6 and end in the release; started over, they are frames 1 to 3 and
// stop the sound a second time.
TEST_F(SceneFlow, ASecondRequestDuringTheWindDownRestartsTheCount) {
    GameController& gc = boot();
    WindDownWatch sm;
    gc.StartLoading("Menu");
    frames(3);
    sm.look();
    ASSERT_TRUE(sm.stopped);
    sm.ev.Play(0);
    sm.stopped = false;
    gc.StartLoading("EndScene");
    int restart = Time::frameCount() + 1;
    for (int i = 0; i < 3; ++i) {
        engine().step();
        sm.look();
    }
    ASSERT_EQ(sm.calls.size(), 2u);
    // Only the second label is compared: the first look came after three frames, so its label
    // names frame 3 and not the frame of the stop.
    EXPECT_EQ(sm.calls[1], "Step1@" + std::to_string(restart + 1))
        << "sounds are stopped again on the new frame 2";
    EXPECT_EQ(gc.currentscene, "EndScene");
}

TEST_F(SceneFlow, NewGameReachesTheFirstLevelWithThePlayerAndItsFirstCheckpoint) {
    GameController& gc = boot();
    gc.newGame();
    ASSERT_TRUE(levelReady("2_Field"));
    // The index is one less than the number in the scene's name: 1 is 2_Field, 2 is 3_Buzz.
    EXPECT_EQ(gc.currentlevel, 1);
    EXPECT_TRUE(findWithTag("Player"));
    EXPECT_EQ(lastFile(), R"({"n":1})");
    // The player comes first; the level's checkpoint is among the other saveable objects, which the
    // records follow one for one.
    EXPECT_THAT(file("2_Field_a"), ::testing::StartsWith(R"({"List":["A-A/2_Field_Player.json",)"));
    EXPECT_THAT(file("2_Field_a"),
                ::testing::HasSubstr(R"("A-A/2_Field_chckp_7E06ECE61369788A160589FE1000CAF4.json")"));
    // Each record is itself JSON kept as a string, hence the escaped quotes. The first one belongs
    // to the first key, the player's.
    EXPECT_THAT(file("2_Field_c"),
                ::testing::StartsWith(
                    R"({"List":["{\"position\":{\"x\":2.0,\"y\":2.0,\"z\":0.0},\"inFuture\":true}",)"));
    EXPECT_THAT(file("2_Field_c"), ::testing::HasSubstr(R"("{\"done\":false}")"));
}

TEST_F(SceneFlow, TargetActivationWaitsForTheProgressGate) {
    GameController& gc = boot();
    gc.StartLoading("Menu");
    // The loading screen's completion starts the held load; the same frame's update opens the gate.
    ASSERT_TRUE(runUntil([&] { return gc.asyncScene != nullptr; }));
    // The load is still at 0.9 in the frame that allows activation; the scene itself arrives in a
    // later step, within the three allowed below.
    EXPECT_FLOAT_EQ(gc.asyncScene->progress(), 0.9f);
    EXPECT_TRUE(gc.asyncScene->allowSceneActivation());
    EXPECT_FALSE(gc.loading);
    EXPECT_FALSE(SceneManager::isLoaded("Menu"));
    ASSERT_TRUE(runUntil([] { return SceneManager::isLoaded("Menu"); }, 3));
    EXPECT_FALSE(SceneManager::isLoaded("Character")) << "closing and menu scenes come without the player";
    EXPECT_FALSE(io::exists(LevelController::LastFilePath())) << "nor do they touch the checkpoint store";
}

TEST_F(SceneFlow, ContinueResumesTheLevelOfLastAndLoadsEachObjectsRecord) {
    GameController& gc = boot();
    gc.newGame();
    ASSERT_TRUE(levelReady("2_Field"));
    // Move the player, take a checkpoint, then come back by "continue".
    findObjectOfType<PlayerController>()->SetPosition({5, 3, 0});
    // Saved with no step in between, so the record holds exactly the position just set, before the
    // player can fall.
    findWithTag("LevelController")->getComponent<LevelController>()->Save();
    gc.StartLoading("Menu");
    ASSERT_TRUE(runUntil([] { return SceneManager::isLoaded("Menu"); }));
    gc.LoadLevel();
    ASSERT_TRUE(levelReady("2_Field"));
    ASSERT_TRUE(runUntil([&] { return !gc.loadcheckpoint; }));
    Vector3 p = findObjectOfType<PlayerController>()->Position();
    // Falling changes only y, so x can be compared without the wider tolerance.
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_NEAR(p.y, 3, 0.05f) << "restored, then falling for a frame";
}

TEST_F(SceneFlow, FinishingTheFirstLevelOfANewGameRecordsTheNextOneInTheSettings) {
    GameController& gc = boot();
    gc.gameObject().getComponent<Settings>()->level = 9; // a higher level reached before
    gc.newGame();
    ASSERT_TRUE(levelReady("2_Field"));
    gc.nextLevel(false); // no ad gate in the first level
    EXPECT_EQ(gc.currentscene, "3_Buzz");
    ASSERT_TRUE(levelReady("3_Buzz"));
    // The new game's 2 replaces the higher 9. In a continued game a lower level leaves the stored
    // one as it is.
    EXPECT_EQ(gc.gameObject().getComponent<Settings>()->level, 2);
    EXPECT_THAT(file("data.json"), ::testing::HasSubstr(R"("level":2)"));
    EXPECT_FALSE(gc.save);
}

TEST_F(SceneFlow, FinishingTheLastLevelLoadsTheEndScene) {
    GameController& gc = boot();
    // Set by hand to spare playing through the levels: finishing 14 gives 15, which leads to the
    // end scene.
    gc.currentlevel = 14;
    gc.nextLevel(true);
    EXPECT_EQ(gc.currentscene, "EndScene");
    EXPECT_EQ(gc.currentlevel, 15);
    ASSERT_TRUE(runUntil([] { return SceneManager::isLoaded("EndScene"); }));
    EXPECT_EQ(gc.currentlevel, 15) << "no table entry has index 15";
}

TEST_F(SceneFlow, ContinueFallsBackToTheSettingsAndRefusesWhenNothingIsValid) {
    struct Case {
        const char* last; // null: no file
        int settingsLevel;
        const char* expectScene; // null: nothing happens
    };
    // "last" holds one number: a huge one is refused unread.
    const std::string huge = R"({"n":3)" + std::string(1 << 20, ' ') + "}";
    // A valid "last" wins over the settings, as 3 does over 0. A missing, unreadable or
    // out-of-range one gives way to them, and with 40 there too, nothing is left to load. The huge
    // text also says 3, so reaching 7_Rooftop by the settings' 6 shows that it was refused.
    const Case cases[] = {
        {R"({"n":3})", 0, "4_Tube"},   {nullptr, 2, "3_Buzz"},       {"garbage", 5, "6_Clinic"},
        {R"({"n":99})", 1, "2_Field"}, {R"({"n":-1})", 40, nullptr}, {huge.c_str(), 6, "7_Rooftop"},
    };
    GameController& gc = boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last ? std::string(c.last).substr(0, 10) : "no file");
        if (c.last)
            io::writeTextAtomic(LevelController::LastFilePath(), c.last);
        else
            io::remove(LevelController::LastFilePath());
        gc.gameObject().getComponent<Settings>()->level = c.settingsLevel;
        // The cases share one controller, so what the case before requested is wiped first. No
        // frame is stepped, so only the request is checked, not the load.
        gc.currentscene = "";
        gc.prepare = false;
        gc.loadcheckpoint = false;
        log_->clear();
        gc.LoadLevel();
        if (c.expectScene) {
            EXPECT_EQ(gc.currentscene, c.expectScene);
            EXPECT_TRUE(gc.prepare && gc.loadcheckpoint);
        } else {
            EXPECT_FALSE(gc.prepare);
            EXPECT_EQ(log_->count(LogLevel::Warning), 1);
        }
    }
}

TEST_F(SceneFlow, ADuplicateEngineObjectDestroysItself) {
    boot();
    // Additive loading keeps the first boot scene's objects, so two engine objects meet; one step
    // later a single one is left.
    ASSERT_TRUE(SceneManager::loadScene("Boot", LoadSceneMode::Additive));
    engine().step();
    EXPECT_EQ(findGameObjectsWithTag("Engine").size(), 1u);
    EXPECT_EQ(findObjectsOfType<GameController>().size(), 1u);
}

} // namespace
