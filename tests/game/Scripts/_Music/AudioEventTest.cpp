/*
 * Runs AudioEvent against a real SoundManager, SubtitleController and audio system on a test bank.
 * Some tests hand instrument callbacks to the static DialogueEventCallback or let a playing event
 * raise them, then read the controller's Lines. The others drive Init, Play, Stop, Pause and Step1
 * on event objects and read the playback state or the manager's list. Play needs an earlier Init,
 * and an event that ends by itself does so inside engine().step, so those checks follow a frame.
 * AudioEvent::priority and AudioEvent::sub are static, shared by the events of a test.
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

// A scene with a sound manager linked to a subtitle controller, on the test bank.
class AudioEvents : public testsupport::EngineTest {
protected:
    AudioEvents() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        // Both are static and outlive a test, so a value left by one test would leak into the
        // next.
        AudioEvent::priority = false;
        AudioEvent::sub.clear();
        SceneManager::createScene("Test");
        GameObject& g = GameObject::create("GlobalController");
        g.setTag("GlobalController");
        sm = &g.addComponent<SoundManager>();
        subs = &GameObject::create("Subtitles").addComponent<SubtitleController>();
        sm->_subtitleController = subs;
        // Subtitles show their own keys here, so that the tests read the keys the reports carry.
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        Settings& settings = e.addComponent<Settings>();
        settings.subKeys.List = {"l1_hello", "l1_missing", "SUBTITLE_outro_", "fall", "x"};
        settings.subLines = settings.subKeys;
        settings.faceKeys.List.clear();
        // Drops what the set-up itself logged, so that counts of log lines cover the test body.
        log_->clear();
    }
    AudioSystem& audio() { return *AudioSystem::current(); }
    // Runs frames of a quarter second each.
    void seconds(float s) {
        // A length that is no multiple of 0.25 is rounded up: 0.5 gives two frames, and so does
        // 0.3. Quarters are exact in binary, so t gathers no rounding error.
        for (float t = 0; t < s; t += 0.25f) engine().step(0.25);
    }
    // An instance that is fading out (Stopping) does not count as stopped yet.
    static bool stopped(const AudioEvent& ev) {
        return ev.instance.playbackState() == PlaybackState::Stopped;
    }
    // The instances the sound manager has listed, in its order.
    std::vector<EventInstance> listed() const {
        std::vector<EventInstance> out;
        for (const SoundManager::Listing& l : sm->listed()) out.push_back(l.instance);
        return out;
    }

    SoundManager* sm = nullptr;
    SubtitleController* subs = nullptr;
};

// The callback is called by hand and no frame runs, so what a row finds in Lines comes from that
// one call.
TEST_F(AudioEvents, TheCallbackRoutesEachInstrumentKey) {
    struct Case {
        CallbackType type;
        const char* name;
        const char* path;
        std::vector<std::string> before;
        Result result;
        bool soundGiven;
        std::vector<std::string> after;
    };
    const CallbackType created = CallbackType::CreateProgrammerSound;
    const CallbackType destroyed = CallbackType::DestroyProgrammerSound;
    // A key with a recording yields a sound and a line; one without still returns Ok and shows its
    // line. The SUBTITLE_ prefix means text without sound: creation answers EventNotFound and
    // destruction leaves the line standing. The suffix _EndSub takes a line away, so
    // l1_hello_EndSub turns {l1_hello, x} into {x}. An empty name falls back to the last part of
    // the event path, here "fall".
    const Case cases[] = {
        {created, "l1_hello", "event:/VO/Test/hello", {}, Result::Ok, true, {"l1_hello"}},
        {created, "l1_missing", "event:/VO/Test/hello", {}, Result::Ok, false, {"l1_missing"}},
        {created,
         "SUBTITLE_outro_",
         "event:/VO/Test/outro",
         {},
         Result::EventNotFound,
         false,
         {"SUBTITLE_outro_"}},
        {created,
         "l1_hello_EndSub",
         "event:/VO/Test/hello",
         {"l1_hello", "x"},
         Result::EventNotFound,
         false,
         {"x"}},
        {created, "", "event:/SFX/Pick/fall", {}, Result::Ok, false, {"fall"}},
        {destroyed, "l1_hello", "event:/VO/Test/hello", {"l1_hello"}, Result::Ok, false, {}},
        {destroyed,
         "SUBTITLE_outro_",
         "event:/VO/Test/outro",
         {"SUBTITLE_outro_"},
         Result::Ok,
         false,
         {"SUBTITLE_outro_"}},
        {destroyed, "", "event:/SFX/Pick/fall", {"fall"}, Result::Ok, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type == created ? "created " : "destroyed ") + "'" + c.name + "'");
        subs->Lines = c.before;
        const EventInstance instance = audio().createInstance(c.path);
        // The index starts at -1, so the 2 expected below must have been written by the callback.
        ProgrammerSoundProperties props{c.name, Sound{}, -1};
        if (c.type == destroyed) audio().createSound({"k", "k.ogg", 100}, SoundMode::Default, &props.sound);
        // This copy of the handle lets the test ask for validity later, even if the callback
        // overwrites props.sound.
        const Sound handedIn = props.sound;
        CallbackParameters params;
        params.programmerSound = &props;
        EXPECT_EQ(AudioEvent::DialogueEventCallback(c.type, instance, params), c.result);
        EXPECT_EQ(props.sound.isValid(), c.soundGiven);
        if (c.soundGiven) {
            EXPECT_TRUE(hasMode(props.sound.mode(), SoundMode::LoopNormal |
                                                        SoundMode::CreateCompressedSample |
                                                        SoundMode::NonBlocking));
            EXPECT_EQ(props.subsoundIndex, 2);
            // No destroy callback follows a hand-made create, so the test has to release the sound
            // itself or the final soundCount would not be 0.
            props.sound.release();
        }
        if (c.type == destroyed) {
            EXPECT_FALSE(handedIn.isValid()) << "the destroyed instrument's sound is released";
        }
        EXPECT_EQ(subs->Lines, c.after);
    }
    // Rows with ordinary, _EndSub and empty names came after the first subtitle-only key, and sub
    // still holds that key.
    EXPECT_EQ(AudioEvent::sub, "SUBTITLE_outro_");
    EXPECT_EQ(audio().soundCount(), 0);
}

TEST_F(AudioEvents, ACallbackWithoutItsSoundManagerOrSubtitleControllerReportsNothing) {
    const EventInstance instance = audio().createInstance("event:/VO/Test/outro");
    ProgrammerSoundProperties props{"SUBTITLE_outro_", Sound{}, -1};
    CallbackParameters params;
    params.programmerSound = &props;
    destroyImmediate(*subs);
    EXPECT_EQ(AudioEvent::DialogueEventCallback(CallbackType::CreateProgrammerSound, instance, params),
              Result::EventNotFound);
    // A new controller is linked before the manager goes, so there are Lines that a wrong report
    // could reach.
    subs = &GameObject::create("Subtitles2").addComponent<SubtitleController>();
    sm->_subtitleController = subs;
    destroyImmediate(*sm);
    // Emptied so that the last check speaks for the calls made without a sound manager.
    AudioEvent::sub.clear();
    EXPECT_EQ(AudioEvent::DialogueEventCallback(CallbackType::CreateProgrammerSound, instance, params),
              Result::EventNotFound);
    // Stopped is no request for a sound, so it returns Ok even with the manager gone.
    EXPECT_EQ(AudioEvent::DialogueEventCallback(CallbackType::Stopped, instance, params), Result::Ok);
    EXPECT_THAT(subs->Lines, IsEmpty());
    EXPECT_EQ(AudioEvent::sub, "");
}

TEST_F(AudioEvents, AVoiceLineShowsItsSubtitleWhileItsRecordingPlays) {
    AudioEvent line("event:/VO/Test/hello");
    line.Init();
    line.Play(0);
    engine().step(0.25);
    EXPECT_THAT(subs->Lines, ElementsAre("l1_hello"));
    EXPECT_EQ(audio().soundCount(), 1);
    // With the frame above this makes 0.75 s, past the end of the 0.5 s recording.
    seconds(0.5f);
    EXPECT_THAT(subs->Lines, IsEmpty()) << "the recording (500 ms) has ended";
    EXPECT_EQ(audio().soundCount(), 0);
}

TEST_F(AudioEvents, ASubtitleOnlyKeyStaysUntilAPlayedEventStops) {
    AudioEvent outro("event:/VO/Test/outro");
    AudioEvent click("event:/SFX/UI/UI_Click");
    outro.Init();
    click.Init();
    outro.Play(0);
    seconds(0.5f);
    EXPECT_THAT(subs->Lines, ElementsAre("SUBTITLE_outro_")) << "its instrument ended without a report";
    click.Stop(); // never played: no sound manager known to it yet
    EXPECT_THAT(subs->Lines, ElementsAre("SUBTITLE_outro_"));
    // Playing makes the manager known to click; its stop then clears the line that outro, another
    // event, had put up.
    click.Play(0);
    click.Stop(true);
    EXPECT_THAT(subs->Lines, IsEmpty());
}

// The argument of Play is the priority: 0 is plain, 1 yields, 2 is a priority sound and -1 takes
// the event's own priorityl. The refusal outlasts the static flag: a plain play sets
// AudioEvent::priority to false, but the manager's priorityPlaying holds until the priority sound
// itself ends.
TEST_F(AudioEvents, YieldSoundsAreRefusedExactlyWhileAPrioritySoundPlays) {
    AudioEvent important("event:/VO/Test/long");
    AudioEvent plain("event:/SFX/UI/UI_Click");
    AudioEvent yield("event:/SFX/UI/UI_Click");
    for (AudioEvent* ev : {&important, &plain, &yield}) ev->Init();

    important.Play(2);
    EXPECT_TRUE(AudioEvent::priority);
    yield.Play(1);
    EXPECT_TRUE(stopped(yield));
    plain.Play(0);
    EXPECT_FALSE(AudioEvent::priority);
    yield.Play(1);
    EXPECT_TRUE(stopped(yield)) << "a plain play does not end the priority sound";
    engine().step(0.25);
    plain.Stop(true);
    engine().step(0.25); // the stop is delivered
    yield.Play(1);
    EXPECT_TRUE(stopped(yield)) << "an unrelated stop does not either";
    EXPECT_FALSE(sm->CanPlay());

    seconds(2); // the priority sound ends by itself
    EXPECT_FALSE(sm->priorityPlaying);
    EXPECT_TRUE(sm->CanPlay());
    yield.Play(1);
    EXPECT_FALSE(stopped(yield));

    important.priorityl = 2;
    important.Play(-1); // the event's own priority
    EXPECT_FALSE(sm->CanPlay());
    // No frame runs before the checks, so the immediate stop has to lift the refusal within the
    // call.
    important.Stop(true);
    EXPECT_TRUE(sm->CanPlay());
    EXPECT_FALSE(AudioEvent::priority);
}

TEST_F(AudioEvents, PlayIsIgnoredBeforeInitAndAfterStep1) {
    AudioEvent ev("event:/SFX/UI/UI_Click");
    ev.Play(0);
    EXPECT_FALSE(ev.instance.isValid());
    EXPECT_THAT(sm->events, IsEmpty());
    ev.Init();
    ev.Play(0);
    EXPECT_FALSE(stopped(ev));
    // Step1 marks the event for release and stops it at once. The instance still exists
    // afterwards, as CheckInit shows, so it is the mark that makes the next Play do nothing.
    ev.Step1(true);
    EXPECT_TRUE(ev.prepare_to_be_released);
    EXPECT_TRUE(stopped(ev));
    ev.Play(0);
    EXPECT_TRUE(stopped(ev));
    EXPECT_TRUE(ev.CheckInit());
}

TEST_F(AudioEvents, PlayWithNoStoppingLeavesAPausedOrPlayingEventAlone) {
    AudioEvent ev("event:/VO/Test/long");
    ev.Init();
    ev.PlayWithNoStopping();
    EXPECT_FALSE(stopped(ev)) << "a stopped event starts";
    // Two frames move the timeline off 0; at time 0 a restart could not be told from an event left
    // alone.
    engine().step(0.25);
    engine().step(0.25);
    ev.Pause();
    const int at = ev.getTime();
    ASSERT_GT(at, 0);
    ev.PlayWithNoStopping();
    engine().step(0.25);
    EXPECT_TRUE(ev.IsPaused());
    EXPECT_EQ(ev.getTime(), at) << "not restarted";
}

TEST_F(AudioEvents, InitNamesTheEventAndASecondInitReplacesItsInstance) {
    AudioEvent ev("event:/SFX/UI/UI_Click");
    EXPECT_EQ(ev.EventName(), "");
    ev.Init();
    EXPECT_EQ(ev.EventName(), "UI_Click");
    EXPECT_EQ(ev.AnimName(), "UI_Click_ru");
    EXPECT_EQ(ev.EventRef(), "event:/SFX/UI/UI_Click");
    // A copied handle to the first instance, since the second Init overwrites ev.instance.
    const EventInstance first = ev.instance;
    ev.Init();
    EXPECT_FALSE(first.isValid()) << "the first instance is released";
    EXPECT_TRUE(ev.instance.isValid());
    EXPECT_THAT(listed(), ElementsAre(ev.instance));

    AudioEvent hum("event:/SFX/World/hum");
    hum.Init();
    hum.Play(0);
    engine().step(0.25);
    hum.Init();
    EXPECT_THAT(listed(), ElementsAre(ev.instance, hum.instance));
    // The frame gives the audio system its chance to free the stopped and released loop, leaving
    // one instance for ev and one for hum.
    engine().step(0.25);
    EXPECT_EQ(audio().instanceCount(), 2) << "the first loop was stopped, so its release could free it";
}

TEST_F(AudioEvents, WithoutASoundManagerAnEventStillPlaysUnregisteredWithOneWarning) {
    destroyImmediate(sm->gameObject());
    // Cleared after the destruction, so the counts below cover Init, Play and Stop together: one
    // warning for the three.
    log_->clear();
    AudioEvent ev("event:/SFX/UI/UI_Click");
    ev.Init();
    ev.Play(2);
    EXPECT_FALSE(stopped(ev));
    ev.Stop(true);
    EXPECT_TRUE(stopped(ev));
    EXPECT_EQ(log_->count("[AudioEvent]"), 1);
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
}

TEST_F(AudioEvents, PositionedEventsFollowTheirTransform) {
    GameObject& mover = GameObject::create("Mover");
    mover.transform().setPosition({3, 4, 0});
    AudioEvent hum("event:/SFX/World/hum");
    EXPECT_TRUE(hum.Is3D());
    EXPECT_FALSE(AudioEvent("event:/SFX/UI/UI_Click").Is3D());
    hum.Init(mover.transform());
    EXPECT_FLOAT_EQ(hum.instance.attributes3D().position.x, 3);
    mover.transform().setPosition({7, 4, 0});
    hum.Play(0);
    EXPECT_FLOAT_EQ(hum.instance.attributes3D().position.x, 7) << "placed again when played";
    // The second Init has to drop the transform; if it were kept, Play would move the sound back
    // to x 7.
    hum.Init(Vector3{1, 2, 0});
    hum.Play(0);
    EXPECT_FLOAT_EQ(hum.instance.attributes3D().position.x, 1) << "a fixed position keeps no transform";
}

} // namespace
