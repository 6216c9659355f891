// The level music by index, its triggers, the menu music and the footsteps, on the grey-box music bank.

#include "support/EngineFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/_Music/FootstepController.h"
#include "game/Scripts/_Music/FootstepZone.h"
#include "game/Scripts/_Music/MenuMusic.h"
#include "game/Scripts/_Music/Music_1in0out.h"
#include "game/Scripts/_Music/Music_Controller.h"
#include "game/Scripts/_Music/Music_InitStarter.h"
#include "game/Scripts/_Music/Music_Param_Linear.h"
#include "game/Scripts/_Music/Music_Param_Set.h"
#include "game/Scripts/_Music/Music_Param_Tail.h"
#include "game/Scripts/_Music/Music_PresentPastTrigger.h"
#include "game/Scripts/_Music/Music_SnapshotTrigger.h"
#include "game/Scripts/_Music/Music_Track_Trigger.h"
#include "game/Scripts/_Music/Music_Track_trigger_stopnorestart.h"
#include "game/Scripts/_Music/Music___PresentPastTrigger.h"
#include "game/Scripts/_Music/SoundZoneManager.h"

#include <functional>
#include <string>

using namespace engine;
using namespace engine::audio;
using namespace Veskal;

namespace {

// The tracks at index 0 and 1 of the fixture's controller, in that order.
const char* const kMusic = "event:/Music/2_Field/music";
const char* const kWind = "event:/Ambience/2_Field/wind";

// Builds a controller with two tracks and two snapshots, but leaves mc->Init() to the tests,
// because some act before it or change the tracks first. The tests call the triggers' enter and
// exit methods by hand with the boy's collider.
class Music : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("T_Music");
        GameObject::create("GlobalController").addComponent<SoundManager>();
        // The object's name matters: a test finds it by "Music" to add a starter next to the
        // controller.
        GameObject& m = GameObject::create("Music");
        mc = &m.addComponent<Music_Controller>();
        mc->_tracks = {AudioEvent(kMusic), AudioEvent(kWind)};
        mc->_snapshots = {AudioEvent("snapshot:/Music/Indoor"), AudioEvent("snapshot:/Music/Quiet")};
        GameObject& b = GameObject::create("Boy");
        // Lower-case "player" is the tag the enter and exit tests run with; the present-past test
        // changes it to "Player".
        b.setTag("player");
        boy = &b.addComponent<physics::BoxCollider2D>();
    }
    float param(int track, const char* name) {
        // Starting at -1 keeps a read that writes nothing from passing for 0. The track must be 0
        // or 1, since getTrack returns null for other indices.
        float v = -1;
        mc->getTrack(track)->instance.getParameter(name, &v);
        return v;
    }
    static PlaybackState state(AudioEvent& e) { return e.instance.playbackState(); }
    // T must be a component with a MusicController field. It is filled in here, and the track,
    // snapshot and parameter name are left to the test.
    template <class T>
    T& trigger() {
        GameObject& g = GameObject::create("Trigger");
        g.addComponent<physics::BoxCollider2D>().isTrigger = true;
        T& t = g.addComponent<T>();
        t.MusicController = mc;
        return t;
    }
    Music_Controller* mc = nullptr;
    physics::BoxCollider2D* boy = nullptr;
};

// With two tracks and two snapshots the valid indices are 0 and 1, so -1 and 2 probe both sides.
// Such calls are ignored without a voice starting, and CurrentSnapshot stays at -1, which stands
// for none.
TEST_F(Music, TracksAndSnapshotsByIndexIgnoreWhatIsOutside) {
    mc->Init();
    EXPECT_EQ(mc->getTrack(-1), nullptr);
    EXPECT_EQ(mc->getTrack(2), nullptr);
    mc->PlayTrack(-1);
    mc->PlayTrack(2);
    mc->SetParameter(2, "ZONE", 1);
    mc->PlaySnap(2);
    EXPECT_EQ(mc->CurrentSnapshot(), -1);
    frames(1);
    EXPECT_TRUE(AudioSystem::current()->nullOutput()->voices().empty());

    mc->PlayTrack(1);
    // The parameter goes to track 0 while only track 1 has been started, so a track need not play
    // to take a value.
    mc->SetParameter(0, "ZONE", 1);
    EXPECT_EQ(param(0, "ZONE"), 1);
    mc->PlaySnap(0);
    frames(1);
    mc->PlaySnap(1);
    frames(1);
    EXPECT_EQ(mc->CurrentSnapshot(), 1);
    EXPECT_NE(state(mc->_tracks[1]), PlaybackState::Stopped);
    EXPECT_EQ(state(mc->_snapshots[0]), PlaybackState::Stopping) << "the other snapshot fades out";
    // A frame here is 1/90 s, so this is one second, enough to carry the snapshot's timeline past
    // 500 ms and make the restart below visible.
    frames(90);
    const int played = mc->_snapshots[1].getTime();
    ASSERT_GT(played, 500);
    mc->PlaySnap(1);
    frames(1);
    EXPECT_LT(mc->_snapshots[1].getTime(), played) << "the playing snapshot restarts";
    // Stopping a track lets it fade, hence Stopping and not Stopped one frame later.
    mc->StopTrack(1);
    frames(1);
    EXPECT_EQ(state(mc->_tracks[1]), PlaybackState::Stopping);
}

TEST_F(Music, TheFestivalTrackNeedsAFifthTrack) {
    // A seed whose first number is above 0.5, so the coin flip picks the replacement.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        Random::seed(seed);
        if (Random::value() > 0.5f) break;
    }
    mc->Fest = true;
    mc->trumuz = AudioEvent("event:/Music/5_Fest/trumuz");
    // The search above has used up the seed's first number; seeding again puts it back for the
    // draw in Init.
    Random::seed(seed);
    mc->Init();
    EXPECT_EQ(log_->count("no track 4"), 1);
    EXPECT_EQ(mc->_tracks.size(), 2u);
    EXPECT_EQ(mc->_tracks[0].EventRef(), kMusic);

    // Index 4 is the one that gets replaced, so five tracks are the least that will do. With two,
    // Init logs the lack and leaves the list as it was.
    mc->_tracks.resize(5, AudioEvent(kMusic));
    Random::seed(seed);
    mc->Init();
    EXPECT_EQ(mc->_tracks[4].EventRef(), "event:/Music/5_Fest/trumuz");
    EXPECT_TRUE(mc->_tracks[4].CheckInit());
}

// The triggers share one controller, so the order of the blocks counts: values, states and the
// current snapshot carry over from one block to the next. Triggers with no Track set here act on
// track 0.
TEST_F(Music, EachTriggerKindOnEnteringAndLeaving) {
    auto& inOut = trigger<Music_1in0out>();
    inOut.Parameter = "ZONE";
    auto& set = trigger<Music_Param_Set>();
    set.Parameter = "TIME";
    set.Value = 0.25f;
    set.Track = 1;
    auto& tail = trigger<Music_Param_Tail>();
    tail.Param = "TIME";
    auto& track = trigger<Music_Track_Trigger>();
    track.Track = 1;
    auto& once = trigger<Music_Track_trigger_stopnorestart>();
    auto& snap = trigger<Music_SnapshotTrigger>();
    snap.Snapshot = 1;
    snap.RevertOnExit = true;
    // The starter sits on the controller's own object and gets no MusicController from the test,
    // unlike those made by trigger().
    auto& starter = engine::find("Music")->addComponent<Music_InitStarter>();
    starter.Snapshot = true;
    starter.Number = 0;
    frames(1);
    mc->Init();
    EXPECT_EQ(mc->CurrentSnapshot(), 0) << "the starter takes the controller on its own object";
    // Halfway between the two results, so that both the 1 on entering and the 0 on leaving show as
    // a change.
    mc->SetParameter(0, "ZONE", 0.5f);

    inOut.onTriggerEnter(*boy);
    EXPECT_EQ(param(0, "ZONE"), 1);
    inOut.onTriggerExit(*boy);
    EXPECT_EQ(param(0, "ZONE"), 0);

    set.onTriggerEnter(*boy);
    EXPECT_EQ(param(1, "TIME"), 0.25f);
    // This kind works the other way round from Music_1in0out: 0 on entering and 1 on leaving.
    tail.onTriggerEnter(*boy);
    EXPECT_EQ(param(0, "TIME"), 0);
    tail.onTriggerExit(*boy);
    EXPECT_EQ(param(0, "TIME"), 1);

    track.onTriggerEnter(*boy);
    frames(1);
    EXPECT_EQ(state(mc->_tracks[1]), PlaybackState::Playing);
    track.onTriggerExit(*boy);
    frames(1);
    EXPECT_EQ(state(mc->_tracks[1]), PlaybackState::Stopping);

    once.onTriggerEnter(*boy);
    frames(1);
    EXPECT_EQ(state(mc->_tracks[0]), PlaybackState::Playing);
    once.onTriggerExit(*boy);
    // About 2.2 s, so the fade of the first exit is over and a Stopped state below means that the
    // second enter started nothing.
    frames(200);
    once.onTriggerEnter(*boy);
    frames(1);
    EXPECT_EQ(state(mc->_tracks[0]), PlaybackState::Stopped) << "stopped for good after the first exit";

    // Snapshot 0 from the starter is current at this point, so entering stores 0 in prevSnap and
    // leaving plays it again.
    snap.onTriggerEnter(*boy);
    EXPECT_EQ(mc->CurrentSnapshot(), 1);
    EXPECT_EQ(snap.prevSnap, 0);
    snap.onTriggerExit(*boy);
    EXPECT_EQ(mc->CurrentSnapshot(), 0);

    // The crate has no player tag. ZONE is 0 from the boy's exit, so a trigger that took the crate
    // for him would raise it to 1.
    GameObject& other = GameObject::create("Crate");
    auto& crate = other.addComponent<physics::BoxCollider2D>();
    inOut.onTriggerEnter(crate);
    EXPECT_EQ(param(0, "ZONE"), 0) << "only the boy counts";
}

TEST_F(Music, ASnapshotTriggerEnteredWithNoSnapshotPlayingRevertsToNothing) {
    auto& snap = trigger<Music_SnapshotTrigger>();
    snap.Snapshot = 0;
    snap.RevertOnExit = true;
    mc->Init();
    snap.onTriggerEnter(*boy);
    snap.onTriggerExit(*boy);
    // With nothing playing on entering, prevSnap is -1, an index that PlaySnap ignores, so
    // snapshot 0 goes on after the exit.
    EXPECT_EQ(snap.prevSnap, -1);
    EXPECT_EQ(mc->CurrentSnapshot(), 0) << "snapshot -1 is asked for and nothing changes";
}

TEST_F(Music, AnEnterBeforeInitTakesEffectRightAfterIt) {
    auto& inOut = trigger<Music_1in0out>();
    inOut.Parameter = "ZONE";
    auto& track = trigger<Music_Track_Trigger>();
    frames(1);
    // Both enters come before the tracks have instances, so they have to be held back until Init.
    // Init must apply them after its own reset, or ZONE would end at 0.
    inOut.onTriggerEnter(*boy);
    track.onTriggerEnter(*boy);
    mc->Init();
    EXPECT_EQ(param(0, "ZONE"), 1) << "after the reset to 0 of the controller's initialisation";
    frames(1);
    EXPECT_EQ(state(mc->_tracks[0]), PlaybackState::Playing);
}

TEST_F(Music, DestroyAfterTheSceneChangeReleasedTheTracksIsANoOp) {
    mc->Init();
    mc->PlayTrack(0);
    SoundManager* sm = findObjectOfType<SoundManager>();
    // Step1 and then Step2 release the tracks' instances while the controller still exists.
    sm->Step1();
    sm->Step2();
    // Created after the release, so it could be given a place that a track's instance had.
    // Destroying the controller must not release it through an old handle.
    AudioEvent later(kWind);
    later.Init();
    engine::destroyImmediate(mc->gameObject());
    EXPECT_TRUE(later.CheckInit()) << "a second release touches no newer instance";
}

// The value is the boy's place across the box in percent, clamped to 0..100. The box is 2 wide,
// scaled by 5 and centred on 10, so it spans 5 to 15 and x 6 gives (6 - 5) / 10 = 10 percent. Once
// 80 is passed the value no longer drops below it: at 13.5 it is 85, and at 7 it is 80 instead of
// 20.
TEST_F(Music, TheLinearParameterFollowsTheBoyThroughTheBoxAndLatchesAt80) {
    auto& lin = trigger<Music_Param_Linear>();
    lin.Parameter = "TIME";
    lin.gameObject().transform().setPosition({10, 0, 0});
    auto& box = *lin.gameObject().getComponent<physics::BoxCollider2D>();
    box.size = {2, 1};
    lin.gameObject().transform().setLocalScale({5, 1, 1});
    mc->Init();
    frames(1);
    EXPECT_FLOAT_EQ(lin.left, 5);
    EXPECT_FLOAT_EQ(lin.right, 15);
    mc->getTrack(0)->instance.setParameter("TIME", 0);
    // TIME ranges 0..1 in the bank, so the sent percentage reads back clamped; value holds it.
    const struct {
        float x;
        float sent;
    } walk[] = {{6, 10}, {4, 0}, {13.5f, 85}, {7, 80}, {20, 100}};
    // One enter is enough: the value then follows the boy frame by frame, even at x 4 and x 20,
    // which lie outside the box.
    lin.onTriggerEnter(*boy);
    for (const auto& w : walk) {
        boy->transform().setPosition({w.x, 0, 0});
        frames(1);
        EXPECT_FLOAT_EQ(lin.value, w.sent) << "at x " << w.x;
    }
}

// Height 0 divides the two times, with the past below it. The first trigger goes by the boy's
// height and ramps both ways; the second goes by its own, -50, and so climbs to 1 and stays there
// while he is above.
TEST_F(Music, PresentPastRampsOverASecondAndTheFixedHeightOneRampsOneWay) {
    engine::find("Boy")->setTag("Player");
    auto& pp = trigger<Music_PresentPastTrigger>();
    pp.Parameter = "TIME";
    auto& fixed = trigger<Music___PresentPastTrigger>();
    fixed.Parameter = "TIME";
    fixed.Track = 1;
    fixed.gameObject().transform().setPosition({0, -50, 0});
    mc->Init();
    pp.Init();
    fixed.Init();
    boy->transform().setPosition({0, -40, 0});
    frames(45);
    EXPECT_NEAR(param(0, "TIME"), 0.5f, 0.02f) << "half a second into the past";
    boy->transform().setPosition({0, 40, 0});
    // A full second for the way back from about 0.5, which needs half of it, so the value must
    // come to rest at exactly 0.
    frames(90);
    EXPECT_EQ(param(0, "TIME"), 0);
    EXPECT_EQ(param(1, "TIME"), 1) << "judged by its own height, below 0";
}

TEST_F(Music, TheMenuToggleReleasesTheInstanceItHad) {
    GameObject& g = GameObject::create("Menu");
    // Inactive while it is built, so that fm is set before the component is first enabled.
    g.setActive(false);
    auto& menu = g.addComponent<MenuMusic>();
    menu.fm = AudioEvent("event:/Music/Menu/theme");
    g.setActive(true);
    frames(1);
    const EventInstance first = menu.fm.instance;
    EXPECT_EQ(first.playbackState(), PlaybackState::Playing);
    const int count = AudioSystem::current()->instanceCount();
    for (int i = 0; i < 3; ++i) {
        menu.setEnabled(false);
        menu.setEnabled(true);
        // Over three seconds per round, time for a stopped instance to fade out and be freed
        // before the instances are counted.
        frames(300);
    }
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(menu.fm.instance.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(AudioSystem::current()->instanceCount(), count) << "one instance, however often toggled";
}

// A character with the boy's skeleton under it, a step event and a zone sensor.
class Footsteps : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("T_Steps");
        GameObject::create("GlobalController").addComponent<SoundManager>();
        GameObject& c = GameObject::create("Character");
        GameObject& sk = GameObject::create("Skeleton");
        sk.transform().setParent(&c.transform());
        skeleton = &sk.addComponent<anim::SkeletonAnimation>();
        skeleton->animationName = "run";
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // skeleton that did not load.
        ASSERT_TRUE(skeleton->initialize("boy"));
        mesh = &sk.addComponent<render::MeshRenderer>();
        zones = &GameObject::create("ZoneDetector").addComponent<SoundZoneManager>();
        // The controller is on the parent while the skeleton is on the child, so step events have
        // to reach it from below.
        steps = &c.addComponent<FootstepController>();
        steps->stepEvent = AudioEvent("event:/SFX/Steps/boy_step");
        steps->szone = zones;
        steps->mes = mesh;
        // Both options are on because the tests read "surface" and "walkrun" back from the step
        // event.
        steps->useSurface = true;
        steps->useWalkRun = true;
        frames(1);
        steps->Init();
    }
    // The tests hand the zone's collider to the sensor themselves, for entering and for leaving.
    FootstepZone& zone(float surface, int layer) {
        GameObject& g = GameObject::create("Zone");
        auto& z = g.addComponent<FootstepZone>();
        z.surface = surface;
        z.layer = layer;
        g.addComponent<physics::BoxCollider2D>().isTrigger = true;
        return z;
    }
    // The step voice of the latest update, if any.
    const Voice* stepVoice() {
        for (const Voice& v : AudioSystem::current()->nullOutput()->voices())
            if (v.instance == steps->stepEvent.instance) return &v;
        return nullptr;
    }
    float stepParam(const char* name) {
        float v = -1;
        steps->stepEvent.instance.getParameter(name, &v);
        return v;
    }
    anim::SkeletonAnimation* skeleton = nullptr;
    render::MeshRenderer* mesh = nullptr;
    SoundZoneManager* zones = nullptr;
    FootstepController* steps = nullptr;
};

TEST_F(Footsteps, TheSkeletonsStepEventsPlayWithTheSurfaceOfTheZoneUnderTheBoy) {
    // The highest layer wins, so {2, 1} and {4, 3} give surface 4. Between equal layers the zone
    // entered first stays, so {5, 3} before {6, 3} gives 5. A zone on layer -1 loses to the
    // default surface 0.
    const struct {
        std::vector<std::pair<float, int>> zones; // surface, layer, in order of entering
        float surface;
    } cases[] = {
        {{}, 0}, {{{3, 0}}, 3}, {{{2, 1}, {4, 3}}, 4}, {{{5, 3}, {6, 3}}, 5}, {{{1, -1}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        std::vector<FootstepZone*> made;
        for (auto [s, l] : c.zones) made.push_back(&zone(s, l));
        frames(1);
        for (FootstepZone* z : made)
            zones->onTriggerEnter(*z->gameObject().getComponent<physics::BoxCollider2D>());
        // A step shows as a change of laststep. The loop gives the run animation up to 60 frames,
        // two thirds of a second, and also wants an audible voice in the same frame.
        const float before = steps->laststep;
        bool heard = false;
        for (int i = 0; i < 60 && !heard; ++i) {
            frames(1);
            heard = steps->laststep != before && stepVoice() != nullptr && stepVoice()->volume > 0;
        }
        EXPECT_TRUE(heard) << "a run loop holds two steps";
        EXPECT_EQ(stepParam("surface"), c.surface);
        for (FootstepZone* z : made) {
            // Leaving comes before the destruction, so the sensor holds no destroyed zone and the
            // next case starts with none.
            zones->onTriggerExit(*z->gameObject().getComponent<physics::BoxCollider2D>());
            engine::destroyImmediate(z->gameObject());
        }
    }
}

TEST_F(Footsteps, WalkRunByTheGapHiddenSkeletonsAndStepsWhereTheCharacterIs) {
    const anim::EventData step{"footstep", 0, 0, 0, ""};
    const anim::EventData other{"land", 0, 0, 0, ""};
    // Idle replaces run, whose own footsteps would change laststep in between and spoil the
    // measured gaps.
    anim::TrackEntry* entry = skeleton->state()->setAnimation(0, "idle", true);
    // Waits for a length of time, not until a moment. The small allowance keeps rounding in t from
    // adding a frame: 0.4 s is 36 frames and 0.6 s is 54.
    auto at = [&](float seconds) {
        for (float t = 0; t + 1e-4f < seconds; t += 1.0f / 90) frames(1);
    };
    GameObject& c = steps->gameObject();
    c.transform().setPosition({7, 3, 0});
    // The first step gives the next one a time to measure its gap from.
    steps->OnEvent(*entry, step);
    at(0.4f);
    steps->OnEvent(*entry, step);
    EXPECT_EQ(stepParam("walkrun"), 2) << "0.4 s apart: running";
    at(0.6f);
    steps->OnEvent(*entry, step);
    EXPECT_EQ(stepParam("walkrun"), 0) << "0.6 s apart: walking";
    frames(1);
    EXPECT_EQ(steps->stepEvent.instance.attributes3D().position.x, 7) << "the step is where he is";

    const float last = steps->laststep;
    // Time has to move on, or a step wrongly taken would store the same laststep and go unnoticed.
    at(0.1f);
    steps->OnEvent(*entry, other);
    skeleton->renderer.enabled = false;
    steps->OnEvent(*entry, step);
    EXPECT_EQ(steps->laststep, last) << "another event's name and a hidden skeleton take no step";
    skeleton->renderer.enabled = true;
    // OnEvent must cope with a null sensor and still send a surface.
    steps->szone = nullptr;
    steps->OnEvent(*entry, step);
    EXPECT_EQ(stepParam("surface"), 0) << "no sensor: the default surface";
}
} // namespace
