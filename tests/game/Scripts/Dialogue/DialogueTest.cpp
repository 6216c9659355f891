/*
 * Runs dialogue emitters through a small level and checks their line order, callbacks, skipping,
 * teleport block, triggers and checkpoint records. The fixture builds the level in SetUp, and its
 * helper adds emitters whose callbacks append to one shared log of strings. Most tests create
 * their dialogues first and then initialise the level store, because that call gives the dialogues
 * their record names; a few initialise the emitter directly. Time passes only when a test steps
 * frames, so what Play or Stop does at once can be told apart from what needs a frame.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Graphic.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Dialogue/OnPickUpSoundOnce.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/UI/SubtitleController.h"
#include "game/Scripts/UI/UISKIPBUTTON.h"
#include "game/Scripts/_Music/MyAudioEventEmitter.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const char* const kOne = "event:/VO/Test/one";
const char* const kTwo = "event:/VO/Test/two";
const char* const kBlip = "event:/VO/Test/blip";
const char* const kThree = "event:/VO/Test/three";

// A level built in code on the test bank (lines of 0.5 s, "blip" of 10 ms), at 50 frames a second:
// the store, the sound registry with subtitles, the game manager, the skip indicator over the touch
// stick, and a collider tagged "Player".
class Dialogues : public testsupport::EngineTest {
protected:
    Dialogues() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        // At 50 frames a second a frame lasts 20 ms: a 0.5 s line spans about 25 frames, and the
        // 10 ms blip is shorter than a single one. The frame counts in the tests rest on this
        // rate.
        Time::setTargetFrameRate(50);
        // The scene name becomes part of the record keys and of the checkpoint file name,
        // T_Level_c, which the tests below spell out.
        SceneManager::createScene("T_Level");
        GameObject& global = GameObject::create("GlobalController");
        global.setTag("GlobalController");
        sm = &global.addComponent<SoundManager>();
        subs = &GameObject::create("Subtitles").addComponent<SubtitleController>();
        sm->_subtitleController = subs;
        // Subtitles show their own keys here, so that the tests read the keys the lines announce.
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        Settings& settings = e.addComponent<Settings>();
        settings.subKeys.List = {"t_one", "t_two", "t_three"};
        settings.subLines = settings.subKeys;
        settings.faceKeys.List.clear();
        Time::setTargetFrameRate(50); // the settings set the game's own rate when they are made
        lc = &GameObject::create("Store").addComponent<LevelController>();
        lc->gameObject().setTag("LevelController");
        gm = &GameObject::create("GM").addComponent<GameManager>();
        GameObject& ui = GameObject::create("Skip");
        usb = &ui.addComponent<UISKIPBUTTON>();
        img = &ui.addComponent<ui::Image>();
        // Three different colour channels and an alpha of 0 let a test see that showing the
        // indicator touches the alpha alone.
        img->color = {0.2f, 0.4f, 0.6f, 0};
        stick = &GameObject::create("Stick").addComponent<Porting::VirtualJoystick>();
        usb->img = img;
        usb->joystick = stick;
        GameObject& p = GameObject::create("Player");
        p.setTag("Player");
        player = &p.addComponent<physics::BoxCollider2D>();
    }
    // A dialogue with the given lines and skip flags, recording its callbacks in `calls`.
    MultiAudioEventEmitter& dialogue(std::vector<const char*> paths, std::vector<bool> skips = {},
                                     const std::string& name = "Dialogue", float x = 0) {
        GameObject& g = GameObject::create(name);
        // Name, x and y feed the placement hash that one test rebuilds as PlacementHash("Second",
        // 5, 1), so changing the fixed y of 1 breaks that expectation.
        g.transform().setPosition({x, 1, 0});
        auto& d = g.addComponent<MultiAudioEventEmitter>();
        for (const char* path : paths) d.audioEvents.emplace_back(path);
        // One flag per line: without flags the vector is filled with false to the number of lines,
        // and a caller that passes flags must give as many as there are paths.
        d.allowSkip = skips.empty() ? std::vector<bool>(paths.size(), false) : skips;
        // The recorders are added before a test can add its own handlers, so an entry is logged
        // before such a handler acts. The dialogue's name leads the entry, which keeps two
        // dialogues apart in one log.
        d.onStartSpecificTrack.add(
            [this, &d](int n) { calls.push_back(d.name() + " start " + std::to_string(n)); });
        d.onSwitchingTrack.add(
            [this, &d](int n) { calls.push_back(d.name() + " switch " + std::to_string(n)); });
        d.onStoppedPlaying.add([this, &d] { calls.push_back(d.name() + " stopped"); });
        return d;
    }
    // Frames until the dialogue is idle; the count run.
    int untilIdle(const MultiAudioEventEmitter& d, int limit = 500) {
        // An idle dialogue gives 0 without running a frame. One that does not end gives the limit,
        // 500 frames or 10 s, instead of hanging the test.
        int n = 0;
        while (d.isPlaying && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Gives up after 500 frames. A failed ASSERT in a helper leaves only the helper, so the
    // calling test runs on with the failure recorded.
    void untilLine(const MultiAudioEventEmitter& d, int line) {
        for (int n = 0; d.currentSoundNumber != line && n < 500; ++n) frames(1);
        ASSERT_EQ(d.currentSoundNumber, line);
    }
    void seconds(float s) {
        // The product is cut to a whole number of frames: 70 s makes 3500 steps.
        for (int i = 0; i < static_cast<int>(s * 50); ++i) frames(1);
    }

    // Borrowed pointers into the scene, which owns the objects. They must not be used once a test
    // has destroyed the object or loaded another scene.
    SoundManager* sm = nullptr;
    SubtitleController* subs = nullptr;
    LevelController* lc = nullptr;
    GameManager* gm = nullptr;
    UISKIPBUTTON* usb = nullptr;
    ui::Image* img = nullptr;
    Porting::VirtualJoystick* stick = nullptr;
    physics::BoxCollider2D* player = nullptr;
    std::vector<std::string> calls;
};

TEST_F(Dialogues, LinesPlayInOrderWithTheirCallbacksAndSubtitles) {
    MultiAudioEventEmitter& d = dialogue({kOne, kBlip, kTwo});
    lc->Init(false);
    // The start callback of the first line runs inside Play, so it is checked before a frame has
    // passed.
    d.Play();
    EXPECT_THAT(calls, ElementsAre("Dialogue start 0")) << "no switch for the first line";
    frames(2);
    EXPECT_THAT(subs->Lines, ElementsAre("t_one"));
    std::vector<int> startFrames;
    d.onStartSpecificTrack.add([&](int) { startFrames.push_back(Time::frameCount()); });
    untilIdle(d);
    EXPECT_THAT(calls, ElementsAre("Dialogue start 0", "Dialogue switch 1", "Dialogue start 1",
                                   "Dialogue switch 2", "Dialogue start 2", "Dialogue stopped"));
    ASSERT_EQ(startFrames.size(), 2u);
    EXPECT_GE(startFrames[1] - startFrames[0], 6) << "a 10 ms line is held for 6 frames";
    EXPECT_EQ(d.currentSoundNumber, 0);
    EXPECT_FALSE(d.Done()) << "started by a script only: never done";
    // Three lines have the indices 0 to 2, so 3 is the first one past the end. An index outside
    // the range gives null on either side.
    EXPECT_EQ(d.GetTrack(3), nullptr);
    EXPECT_EQ(d.GetTrack(-1), nullptr);
    EXPECT_EQ(d.GetTrack(2)->AnimName(), "two_ru");
}

TEST_F(Dialogues, TheHeldSkipButtonSkipsSkippableLinesOnePerFrameAndTheIndicatorFollows) {
    MultiAudioEventEmitter& d = dialogue({kOne, kTwo, kThree}, {true, true, false});
    lc->Init(false);
    d.Play();
    EXPECT_EQ(usb->skippable, 1);
    EXPECT_EQ(img->color, (Color{0.2f, 0.4f, 0.6f, 1})) << "only the alpha changes";
    EXPECT_FALSE(stick->shouldShow);
    gm->pressedSkipButton = true;
    frames(1);
    EXPECT_EQ(d.currentSoundNumber, 1);
    EXPECT_FALSE(d.GetTrack(0)->IsPlaying()) << "the skipped line is stopped";
    frames(1);
    EXPECT_EQ(d.currentSoundNumber, 2);
    EXPECT_EQ(usb->skippable, 0) << "the last line may not be skipped";
    EXPECT_EQ(img->color.a, 0);
    EXPECT_TRUE(stick->shouldShow);
    frames(10);
    EXPECT_EQ(d.currentSoundNumber, 2) << "a line without skip plays on under the held button";
    EXPECT_TRUE(d.GetTrack(2)->IsPlaying());
    // Some 10 of the line's 25 frames are spent, so about 15 remain. At least 10 more shows that
    // it runs to its end and is not cut short.
    EXPECT_GE(untilIdle(d), 10);
}

TEST_F(Dialogues, TwoClaimsShowTheIndicatorUntilBothAreReleasedAndAnyReleaseShowsTheStick) {
    MultiAudioEventEmitter& a = dialogue({kOne}, {true}, "A");
    MultiAudioEventEmitter& b = dialogue({kTwo}, {true}, "B");
    lc->Init(false);
    a.Play();
    b.Play();
    // A second Play on a playing dialogue must not count again: one claim from A and one from B
    // make 2, not 3.
    b.Play();
    EXPECT_EQ(usb->skippable, 2) << "a dialogue holds one claim at most";
    a.Stop();
    EXPECT_EQ(usb->skippable, 1);
    EXPECT_EQ(img->color.a, 1);
    // The stick does not follow the count: A's release brings it back while B's claim still keeps
    // the image visible.
    EXPECT_TRUE(stick->shouldShow);
    // If an idle dialogue released a claim here, it would take B's, and the count would drop to 0
    // while B plays.
    a.Stop();
    EXPECT_EQ(usb->skippable, 1) << "Stop acts only while playing";
    b.Stop();
    EXPECT_EQ(usb->skippable, 0);
    EXPECT_EQ(img->color.a, 0);
    EXPECT_EQ(usb->clr, img->color);
}

TEST_F(Dialogues, ABlockingDialogueRefusesJumpsWhileItPlays) {
    MultiAudioEventEmitter& blocking = dialogue({kBlip, kBlip}, {}, "Blocking");
    blocking.blocksTeleporting = true;
    MultiAudioEventEmitter& plain = dialogue({kBlip}, {}, "Plain");
    lc->Init(false);
    // The plain dialogue goes first to show that the block comes from the flag and not from
    // playing as such.
    plain.Play();
    EXPECT_FALSE(gm->BlockedTeleport());
    blocking.Play();
    EXPECT_TRUE(gm->BlockedTeleport());
    untilIdle(blocking);
    EXPECT_FALSE(gm->BlockedTeleport()) << "lifted when the last line ends";
    blocking.Play();
    blocking.Stop();
    EXPECT_FALSE(gm->BlockedTeleport()) << "and by Stop";
}

TEST_F(Dialogues, AHandlerThatStopsTheDialogueKeepsTheNextLineFromStarting) {
    MultiAudioEventEmitter& d = dialogue({kBlip, kTwo});
    d.blocksTeleporting = true;
    d.onSwitchingTrack.add([&](int) { d.Stop(); });
    lc->Init(false);
    d.Play();
    untilIdle(d);
    EXPECT_THAT(calls,
                ElementsAre("Dialogue start 0", "Dialogue switch 1", "Dialogue stopped", "Dialogue start 1"));
    EXPECT_FALSE(d.GetTrack(1)->IsPlaying());
    EXPECT_FALSE(gm->BlockedTeleport());
}

TEST_F(Dialogues, ACheckpointMidDialogueResumesAtTheSavedLine) {
    MultiAudioEventEmitter& d = dialogue({kOne, kTwo, kThree});
    d.blocksTeleporting = true;
    lc->Init(false);
    // The record key joins the scene name, a fixed part and the hash of the first line's path, so
    // changing the first line of a dialogue changes its key.
    EXPECT_EQ(d.filePath, AppSettings::Key("T_Level_Mfee_" + AppSettings::GetHashString(kOne) + ".json"));
    d.Play();
    untilLine(d, 1);
    // Five frames into the line its position is past 0, which gives the later check for time 0 a
    // meaning.
    frames(5);
    d.Pause();
    lc->Save();
    const std::string records =
        io::readText(io::join(io::persistentDataPath(), "T_Level_c")).value_or("<missing>");
    // The dialogue's state is JSON text held inside a JSON string, hence the backslashes before
    // the quotes. The match also depends on the order of the fields. A paused dialogue still
    // counts as playing.
    EXPECT_THAT(records, HasSubstr(R"(\"paused\":true,)"));
    EXPECT_THAT(records, HasSubstr(R"(\"isPlaying\":true,\"currentSoundNumber\":1,)"));
    // Stopping, lifting the block and clearing the log wipe the live state, so what is found after
    // the load comes from the record.
    d.Stop();
    gm->BlockedTeleport(false);
    calls.clear();
    ASSERT_TRUE(lc->Load());
    EXPECT_TRUE(d.isPlaying);
    EXPECT_EQ(d.currentSoundNumber, 1);
    EXPECT_TRUE(d.GetTrack(1)->IsPaused());
    EXPECT_EQ(d.GetTrack(1)->getTime(), 0) << "the saved line starts from its beginning";
    EXPECT_TRUE(gm->BlockedTeleport());
    EXPECT_TRUE(calls.empty()) << "a restore invokes no callback";
    d.unPause();
    untilIdle(d);
    EXPECT_THAT(calls, ElementsAre("Dialogue switch 2", "Dialogue start 2", "Dialogue stopped"));
    EXPECT_FALSE(gm->BlockedTeleport());
}

TEST_F(Dialogues, TheTriggerStartsOnceOrAgainAfterTheReloadTime) {
    // One row sets up a fresh dialogue; waitAfterEnd is in seconds, counted from the moment the
    // dialogue has gone idle.
    struct Case {
        const char* name;
        bool canBeRepeated;
        float waitAfterEnd;
        bool restarts;
    };
    const Case cases[] = {
        {"not repeatable", false, 70, false},
        {"repeatable, too early", true, 30, false},
        {"repeatable, after 60 s", true, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MultiAudioEventEmitter& d = dialogue({kBlip}, {}, c.name);
        d.canBeRepeated = c.canBeRepeated;
        // Initialised directly, without the store, as the trigger needs no record.
        d.Init();
        auto& other = GameObject::create("Crate").addComponent<physics::BoxCollider2D>();
        // Differs from the accepted tag "Player" in the case of one letter only.
        other.gameObject().setTag("player");
        d.onTriggerEnter(other);
        EXPECT_FALSE(d.isPlaying) << "the tag is compared exactly";
        d.onTriggerEnter(*player);
        EXPECT_TRUE(d.isPlaying);
        EXPECT_TRUE(d.wasPlayed);
        untilIdle(d);
        EXPECT_TRUE(d.Done());
        seconds(c.waitAfterEnd);
        d.onTriggerEnter(*player);
        EXPECT_EQ(d.isPlaying, c.restarts);
        // In the repeatable row the restart has used up the 70 s wait, so a further entry right
        // after Stop is refused. In the other rows nothing plays and the entry is refused as
        // before.
        d.Stop();
        d.onTriggerEnter(*player);
        EXPECT_FALSE(d.isPlaying) << "the run-out timer counts once; the restart arms it again";
    }
}

TEST_F(Dialogues, TheSingleEmitterPlaysOnAwakeAndRepeatsAfterItsReloadTime) {
    GameObject& g = GameObject::create("Chime");
    auto& e = g.addComponent<MyAudioEventEmitter>();
    e.audioEvent = AudioEvent("event:/SFX/Test/chime");
    e.play_on_awake = true;
    e.canBeRepeated = true;
    e.override_dist = true;
    e.Init();
    EXPECT_TRUE(e.wasPlayed);
    EXPECT_TRUE(e.audioEvent.IsPlaying());
    EXPECT_FLOAT_EQ(e.audioEvent.instance.property(4), 10);
    // After 1 s the chime has run out, so silence after the trigger means that it was not started
    // again. The next 5 s bring the total to 6 s, past the reload time.
    seconds(1);
    e.onTriggerEnter(*player);
    EXPECT_FALSE(e.audioEvent.IsPlaying()) << "within the 5 s reload";
    seconds(5);
    e.onTriggerEnter(*player);
    EXPECT_TRUE(e.audioEvent.IsPlaying());
}

TEST_F(Dialogues, ASecondDialogueOpeningWithTheSameLineKeepsItsOwnRecord) {
    MultiAudioEventEmitter& first = dialogue({kOne, kTwo, kThree}, {}, "First", 0);
    // Both dialogues open with the same line and so hash alike. The second gets its name and
    // position added to the key, while the first keeps the plain one.
    MultiAudioEventEmitter& second = dialogue({kOne, kTwo}, {}, "Second", 5);
    lc->Init(false);
    const std::string base = AppSettings::Key("T_Level_Mfee_" + AppSettings::GetHashString(kOne) + ".json");
    EXPECT_EQ(first.filePath, base);
    EXPECT_EQ(second.filePath, AppSettings::Key("T_Level_Mfee_" + AppSettings::GetHashString(kOne) + "_" +
                                                AppSettings::PlacementHash("Second", 5, 1) + ".json"));
    first.Play();
    untilLine(first, 2);
    lc->Save();
    first.Stop();
    ASSERT_TRUE(lc->Load());
    EXPECT_EQ(first.currentSoundNumber, 2);
    EXPECT_FALSE(second.isPlaying);
    EXPECT_FALSE(second.GetTrack(0)->IsPlaying());
}

TEST_F(Dialogues, ARecordBeyondTheDialoguesLinesRestoresItAsNeverPlayed) {
    MultiAudioEventEmitter& d = dialogue({kOne, kTwo});
    lc->Init(false);
    // Set by hand so that the false found after the load shows that the whole record was turned
    // down, not just its line number.
    d.wasPlayed = true;
    lc->Save();
    std::string records = io::readText(io::join(io::persistentDataPath(), "T_Level_c")).value_or("");
    const std::string from = R"(\"isPlaying\":false,\"currentSoundNumber\":0)";
    // Without a match the replace below would get npos as its position and throw.
    ASSERT_NE(records.find(from), std::string::npos);
    // For two lines the valid indices are 0 and 1, so 2 is the smallest one out of range.
    records.replace(records.find(from), from.size(), R"(\"isPlaying\":true,\"currentSoundNumber\":2)");
    io::writeTextAtomic(io::join(io::persistentDataPath(), "T_Level_c"), records);
    // Emptied so that the one warning counted below belongs to the load.
    log_->clear();
    ASSERT_TRUE(lc->Load());
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
    EXPECT_FALSE(d.isPlaying);
    EXPECT_FALSE(d.wasPlayed);
    EXPECT_EQ(d.currentSoundNumber, 0);
    frames(2);
    d.onTriggerEnter(*player);
    EXPECT_TRUE(d.isPlaying) << "the trigger starts it as a fresh dialogue";
}

TEST_F(Dialogues, ADialogueWithoutLinesIsNotSavedAndDoesNotPlay) {
    MultiAudioEventEmitter& d = dialogue({});
    log_->clear();
    lc->Init(false);
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
    // The key is built from the first line's path, so without lines there is none, and Save adds
    // no entry.
    EXPECT_TRUE(d.filePath.empty());
    lc->Save();
    EXPECT_TRUE(lc->addr.List.empty());
    d.Play();
    EXPECT_FALSE(d.isPlaying);
    EXPECT_TRUE(calls.empty());
    // Still the one warning from Init: neither Save nor Play adds another.
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
}

TEST_F(Dialogues, WithoutAGameManagerPlayAndLoadLeaveTheTimeJumpBlockAlone) {
    // Removed before Init, so the dialogue finds no manager then. The fixture's gm pointer is dead
    // from here on.
    destroyImmediate(gm->gameObject());
    MultiAudioEventEmitter& d = dialogue({kOne});
    d.blocksTeleporting = true;
    lc->Init(false);
    EXPECT_FALSE(d.initialised);
    // This manager arrives after Init. It is there to show that the dialogue does not take hold of
    // it later, neither in Play nor in Load.
    auto& later = GameObject::create("GM2").addComponent<GameManager>();
    d.Play();
    EXPECT_FALSE(d.blockedTeleporting);
    // Set only for the save and cleared again afterwards, so the true found after the load can
    // come from the record alone.
    d.blockedTeleporting = true;
    lc->Save();
    d.blockedTeleporting = false;
    ASSERT_TRUE(lc->Load());
    EXPECT_TRUE(d.blockedTeleporting) << "the record is restored";
    EXPECT_FALSE(later.BlockedTeleport());
}

TEST_F(Dialogues, ThePickUpLineIsSaidOnceAndNotForAPickUpReplayedByALoad) {
    MultiAudioEventEmitter& d = dialogue({kOne});
    GameObject& item = GameObject::create("Item");
    auto& col = item.addComponent<Collectable>();
    auto& once = item.addComponent<OnPickUpSoundOnce>();
    once.sound = &d;
    once.col = &col;
    // With 20 frames run before Init, a short wait counted from the item's creation would be over
    // by now, so the refusal below points to the level start.
    frames(20);
    lc->Init(false);
    EXPECT_TRUE(col.AskSubscribers(nullptr)) << "never vetoes the pick-up";
    EXPECT_FALSE(d.isPlaying) << "a pick-up in the frames after a level start is a load's replay";
    // The flag is true while the line is still unsaid. A replayed pick-up leaves it so, and the
    // line remains for a real one.
    EXPECT_TRUE(once.nsaid);
    frames(10);
    EXPECT_TRUE(col.AskSubscribers(nullptr));
    EXPECT_TRUE(d.isPlaying);
    EXPECT_FALSE(once.nsaid);
    // Stopped first, so that a second start by the next pick-up would show in isPlaying.
    d.Stop();
    col.AskSubscribers(nullptr);
    EXPECT_FALSE(d.isPlaying);
}

TEST_F(Dialogues, APlacedDialogueStartsWhenThePlayerEntersItsTrigger) {
    // The scene file replaces the scene built by the fixture.
    ASSERT_NE(SceneManager::loadScene("T_Trigger"), nullptr);
    // The fixture's pointers belong to the replaced scene, so the dialogue and the manager are
    // looked up anew.
    auto* d = findObjectOfType<MultiAudioEventEmitter>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->audioEvents.size(), 2u);
    EXPECT_EQ(d->allowSkip, (std::vector<bool>{false, true}));
    d->Init();
    // The test does not call onTriggerEnter itself: the frames let the physics report the player
    // standing in the trigger.
    frames(3);
    EXPECT_TRUE(d->wasPlayed);
    EXPECT_TRUE(d->GetTrack(0)->IsPlaying());
    EXPECT_TRUE(findObjectOfType<GameManager>()->BlockedTeleport());
}

} // namespace
