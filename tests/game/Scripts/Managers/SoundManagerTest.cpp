/*
 * Drives the sound manager and its audio events through a stepped test engine, and checks
 * playback, the registry, volumes and subtitles. The fixture builds a manager, a subtitle
 * controller and a settings object; the tests then add events, either as locals or through a
 * component that owns them. An event is created, given an owner if it has one, initialised, and
 * only then played. The static members of the event type are shared by all events, so the fixture
 * resets them before each test.
 */
#include "support/EngineFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/UI/SubtitleController.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::audio;
using namespace Veskal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A component that owns audio events, the way world objects and characters do.
struct Speaker : Component {
    ENGINE_COMPONENT(Speaker, Component)
    AudioEvent hum{"event:/SFX/Loop/hum"};
    std::vector<AudioEvent> lines;
    // The hum is listed and playing as soon as the component awakes, so it precedes any line added
    // later in the registry order.
    void awake() override {
        hum.setOwner(*this);
        hum.Init();
        hum.Play(0);
    }
    // Growing the vector may move the records already in it, so the owner and the instance are set
    // on the element in its final place and not on a temporary.
    void addLine(const std::string& path) {
        lines.emplace_back(path);
        lines.back().setOwner(*this);
        lines.back().Init();
    }
};
ENGINE_REGISTER(Speaker)

class Sounds : public testsupport::EngineTest {
protected:
    Sounds() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        // Static state outlives a test: a priority or subtitle left by one test would otherwise
        // leak into the next.
        AudioEvent::priority = false;
        AudioEvent::sub.clear();
        SceneManager::createScene("Level");
        sm = &GameObject::create("GlobalController").addComponent<SoundManager>();
        subs = &GameObject::create("Subtitles").addComponent<SubtitleController>();
        sm->_subtitleController = subs;
        // Subtitles show their own keys here, so that the tests read the keys the reports carry.
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        Settings& settings = e.addComponent<Settings>();
        // Keys and lines hold the same list, so looking up "fall" gives "fall" back.
        settings.subKeys.List = {"SUBTITLE_x_", "fall"};
        settings.subLines = settings.subKeys;
        settings.faceKeys.List.clear();
        log_->clear();
    }
    // A sound manager whose rows are set before it awakes.
    SoundManager& managerWithRows(std::vector<SoundManager::Row> rows) {
        GameObject& g = GameObject::create("GlobalController");
        g.setActive(false);
        auto& m = g.addComponent<SoundManager>();
        m.globalSounds = std::move(rows);
        g.setActive(true);
        return m;
    }
    static bool stopped(const AudioEvent& ev) {
        return ev.instance.playbackState() == PlaybackState::Stopped;
    }
    // The instances the registry reaches, in its order.
    std::vector<EventInstance> listed() const {
        std::vector<EventInstance> out;
        for (const SoundManager::Listing& l : sm->listed()) out.push_back(l.instance);
        return out;
    }
    // Steps by quarter seconds and rounds up to a whole step: 0.5 gives two steps, 0.3 would also
    // give two. 0.25 is exact in binary, so the sum does not drift.
    void seconds(float s) {
        for (float t = 0; t < s; t += 0.25f) engine().step(0.25);
    }

    SoundManager* sm = nullptr;
    SubtitleController* subs = nullptr;
};

TEST_F(Sounds, TheRegistryFollowsCopiedAndMovedRecordsAndForgetsDestroyedOwners) {
    auto& gone = GameObject::create("Gone").addComponent<Speaker>();
    auto& kept = GameObject::create("Kept").addComponent<Speaker>();
    // A list that grows after its events were listed moves them: the listings go with them.
    for (int i = 0; i < 8; ++i) kept.addLine("event:/VO/Boy/i_need_a_key");
    // Ten entries in the order of their Init calls: the two hums first, then the eight lines.
    std::vector<EventInstance> expected{gone.hum.instance, kept.hum.instance};
    for (const AudioEvent& line : kept.lines) expected.push_back(line.instance);
    EXPECT_EQ(listed(), expected);

    const AudioEvent copy = kept.lines[3];
    EXPECT_FALSE(copy.CheckInit());
    EXPECT_EQ(listed(), expected) << "a copy is not listed";
    // Erasing moves the later records down over it: its own listing and instance go.
    const EventInstance erased = kept.lines[0].instance;
    kept.lines.erase(kept.lines.begin());
    // Index 2 is the first line, behind the two hums; nine entries remain.
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(listed(), expected);
    EXPECT_FALSE(erased.isValid());

    const EventInstance goneHum = gone.hum.instance;
    destroy(gone.gameObject());
    engine().step();
    EXPECT_FALSE(goneHum.isValid()) << "released with its owner";
    // The hum of the destroyed owner was listed first. Eight entries remain: one hum and seven
    // lines.
    expected.erase(expected.begin());
    EXPECT_EQ(listed(), expected);

    // A holder destroyed at once keeps its records until the end of the frame; the registry lets go at once.
    auto& now = GameObject::create("Now").addComponent<Speaker>();
    const EventInstance nowHum = now.hum.instance;
    destroyImmediate(now.gameObject());
    // A call on all listed events shows who is still listed: the instance of the destroyed holder
    // is still there, but keeps its pitch of 1.
    sm->SetPitchForAll(0);
    EXPECT_EQ(nowHum.pitch(), 1.0f);
    EXPECT_EQ(listed(), expected);
    engine().step();
    EXPECT_FALSE(nowHum.isValid()) << "released when its record is freed";

    sm->SetParameterForAll("Speed", 4);
    // Index 6 is the last of the seven remaining lines; its zero pitch comes from the
    // SetPitchForAll call above.
    EXPECT_EQ(kept.lines[6].instance.pitch(), 0.0f);
    float speed = 0;
    kept.hum.instance.getParameter("Speed", &speed);
    EXPECT_EQ(speed, 4.0f);
    sm->SetVolumeForAll(0.5f);
    EXPECT_EQ(kept.lines[6].instance.volume(), 0.5f);

    sm->Step1();
    EXPECT_TRUE(stopped(kept.hum));
    // One record is released by hand between the two steps, so Step2 also meets a listed event
    // without an instance.
    kept.lines[0].Release();
    sm->Step2();
    EXPECT_FALSE(kept.hum.CheckInit());
    for (const AudioEvent& line : kept.lines) EXPECT_FALSE(line.CheckInit());
    // Instances are counted after a step, once the engine has had a frame to free the released
    // ones.
    engine().step();
    EXPECT_EQ(AudioSystem::current()->instanceCount(), 0);
    kept.lines[0].Init();
    // The raw list still has its eight slots after Step2, and the new instance goes into the old
    // slot, index 1 behind the hum.
    EXPECT_EQ(sm->events.size(), expected.size()) << "a re-initialised event stays listed once";
    EXPECT_EQ(sm->events[1].instance, kept.lines[0].instance);
}

TEST_F(Sounds, StopAllFadesAndStep1StopsAtOnceReportingTheSubtitleOfPlayedEvents) {
    AudioEvent played("event:/SFX/Loop/hum");
    AudioEvent idle("event:/SFX/Doors/door_open");
    played.Init();
    idle.Init();
    played.Play(0);
    AudioEvent::sub = "SUBTITLE_x_";
    // Three equal lines make the reports countable, as each report takes one away: 3, then 2 after
    // StopAll, then 1 after Step1. The idle event takes none.
    subs->Lines = {"SUBTITLE_x_", "SUBTITLE_x_", "SUBTITLE_x_"};
    sm->StopAll();
    EXPECT_EQ(subs->Lines.size(), 2u) << "one report, for the event that was played";
    // Played again so that Step1 has a played event to stop and report.
    played.Play(0);
    sm->Step1();
    EXPECT_TRUE(stopped(played));
    EXPECT_EQ(subs->Lines.size(), 1u);
}

TEST_F(Sounds, PlayGlobalSoundPlaysEveryRowOfTheNameUnlessStillPlaying) {
    SoundManager& m = managerWithRows({{"door", AudioEvent("event:/SFX/Doors/door_open")},
                                       {"door", AudioEvent("event:/SFX/Doors/door_locked")},
                                       {"key", AudioEvent("event:/VO/Boy/i_need_a_key")}});
    EXPECT_EQ(SoundManager::instance.get(), &m);
    EXPECT_FALSE(sm->alive()) << "the previous sound manager is replaced";
    ASSERT_EQ(m.events.size(), 3u);
    auto playing = [&] {
        std::vector<bool> p;
        for (const SoundManager::Row& row : m.globalSounds) p.push_back(!stopped(row.audioEvent));
        return p;
    };
    m.PlayGlobalSound("nothing");
    // Names are matched with their case, so "Door" starts neither "door" row.
    m.PlayGlobalSound("Door");
    EXPECT_THAT(playing(), ElementsAre(false, false, false));
    m.PlayGlobalSound("door");
    EXPECT_THAT(playing(), ElementsAre(true, true, false));
    m.PlayGlobalSound("key");
    engine().step(0.25);
    engine().step(0.25);
    AudioEvent& key = m.globalSounds[2].audioEvent;
    const int at = key.getTime();
    ASSERT_GT(at, 0);
    m.PlayGlobalSound("key");
    // No step runs between the two readings, so the position could change only through a restart.
    EXPECT_EQ(key.getTime(), at) << "a global sound still playing is not restarted";
}

TEST_F(Sounds, PresetVolumeTakesTheFullMasterVolumeWhateverIsStored) {
    AudioEvent ev("event:/SFX/Doors/door_open");
    ev.Init();
    // A low volume set beforehand shows that the 1.0 read later comes from PresetVolume.
    ev.SetVolume(0.1f);
    EXPECT_EQ(sm->MasterVolume(), 1.0f) << "no settings known";
    sm->PresetVolume();
    EXPECT_EQ(ev.instance.volume(), 1.0f);

    GameObject& e = GameObject::create("Engine");
    e.setActive(false);
    Settings& settings = e.addComponent<Settings>();
    e.setActive(true);
    // Created after the settings, so it can find them; the manager from SetUp awoke before any
    // existed.
    SoundManager& m = managerWithRows({});
    // Initialised again so that the new manager lists the event and its PresetVolume reaches it.
    ev.Init();
    ev.SetVolume(0.1f);
    EXPECT_EQ(m.MasterVolume(), 1.0f) << "nothing stored";
    m.PresetVolume();
    EXPECT_EQ(ev.instance.volume(), 1.0f);
    settings.volume = 0.3f;
    ev.SetVolume(0.1f);
    m.PresetVolume();
    EXPECT_EQ(ev.instance.volume(), 1.0f) << "the stored volume does not reach the game's sounds";
}

TEST_F(Sounds, AReleasedPrioritySoundHoldsYieldSoundsBackUntilItStops) {
    AudioEvent important("event:/VO/Boy/i_need_a_key");
    AudioEvent yield("event:/SFX/Doors/door_open");
    important.Init();
    yield.Init();
    // The argument sets the rank: 2 holds others back, 1 gives way while such a sound plays.
    important.Play(2);
    engine().step(0.25);
    important.Release(); // plays on to its end
    yield.Play(1);
    EXPECT_TRUE(stopped(yield));
    EXPECT_FALSE(sm->CanPlay());
    // Four steps take the voice line past its end, which lifts the hold without any call on the
    // released event.
    seconds(1);
    EXPECT_TRUE(sm->CanPlay());
    yield.Play(1);
    EXPECT_FALSE(stopped(yield));
}

TEST_F(Sounds, TheSubtitleOfAReleasedVoiceLineEndsWithItsRecording) {
    AudioEvent fall("event:/SFX/Pick/fall");
    fall.Init();
    fall.Play(0);
    engine().step(0.125);
    EXPECT_THAT(subs->Lines, ElementsAre("fall")) << "the key is the event's name";
    fall.Release();
    // Two quarter-second steps outlast the recording. The event no longer holds its instance, so
    // the line is removed without its help.
    seconds(0.5f);
    EXPECT_THAT(subs->Lines, IsEmpty());
}

} // namespace
