/*
 * Follows the timeline of an instance through its states: Starting, Playing, Sustaining, Stopping
 * and Stopped. The first update after a start leaves the position at 0 and each later one adds
 * 62.5 ms times the pitch, so after n frames an event at normal pitch stands at (n - 1) x 62.5 ms.
 * Positions are read as whole milliseconds with the fraction cut off. State changes made by a call
 * show at once, while their callbacks wait for the next frame. The last tests cover parameters,
 * release and properties.
 */
#include "AudioFixture.h"

#include <gmock/gmock.h>

using namespace audiotest;
using ::testing::ElementsAre;

namespace {

class Timeline : public AudioTest {};

TEST_F(Timeline, StartingUntilTheNextUpdateThenPlayingAndAdvancingByTheRealStep) {
    EventInstance theme = play("event:/Music/Theme");
    EXPECT_EQ(theme.playbackState(), PlaybackState::Starting);
    frame();
    EXPECT_EQ(theme.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(theme.timelinePosition(), 0);
    // The game's time scale does not reach the middleware.
    engine::Time::setTimeScale(0.25f);
    // Two steps give 125 ms. Had the time scale of 0.25 counted, the position would be 31.
    frame(2);
    EXPECT_EQ(theme.timelinePosition(), 125);
}

TEST_F(Timeline, SustainPointHoldsUntilTheCue) {
    EventInstance theme = play("event:/Music/Theme");
    frame(9); // 8 steps of 62.5 ms reach the sustain point at 500
    EXPECT_EQ(theme.playbackState(), PlaybackState::Sustaining);
    frame(20);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Sustaining);
    EXPECT_EQ(theme.timelinePosition(), 500);

    // The cue changes the state at once, without waiting for a frame.
    EXPECT_EQ(theme.triggerCue(), Result::Ok);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Playing);
    // 500 + 7 x 62.5 = 937.5, read as 937. The eighth step reaches the length of 1000 and ends the
    // event.
    frame(7);
    EXPECT_EQ(theme.timelinePosition(), 937);
    frame();
    // Past the cue it runs to its end and, not looping, ends.
    EXPECT_EQ(theme.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(callsOf(CallbackType::Stopped).size(), 1u);
}

TEST_F(Timeline, CueGivenBeforeTheSustainPointLetsTheTimelineRunThrough) {
    EventInstance theme = play("event:/Music/Theme");
    frame(2);
    // The cue comes at 62 ms, long before the sustain point at 500, and is kept until the timeline
    // gets there. Ten frames are 9 steps, 562.5 ms, so no time is lost at 500.
    theme.triggerCue();
    frame(8);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(theme.timelinePosition(), 562);
}

// Plain function pointers are enough here, because the lambdas in the table capture nothing.
struct HoldCase {
    const char* name;
    Result (*hold)(EventInstance);
    Result (*release)(EventInstance);
    // The two ways differ here: a pitch of zero leaves the volume at 1, while a pause silences the
    // instance.
    float heldVolume; // what the output hears while held
};

class Hold : public AudioTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(Hold, TimelineStandsStillWhileHeld) {
    EventInstance theme = play("event:/Music/Theme");
    frame(3);
    ASSERT_EQ(theme.timelinePosition(), 125);
    EXPECT_EQ(GetParam().hold(theme), Result::Ok);
    frame(10);
    EXPECT_EQ(theme.timelinePosition(), 125);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Playing);
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), GetParam().heldVolume);
    EXPECT_EQ(GetParam().release(theme), Result::Ok);
    frame();
    // One step on from 125 gives 187.5. The ten frames spent held are not made up for.
    EXPECT_EQ(theme.timelinePosition(), 187);
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Hold,
    ::testing::Values(HoldCase{"PitchZero", [](EventInstance i) { return i.setPitch(0); },
                               [](EventInstance i) { return i.setPitch(1); }, 1.0f},
                      HoldCase{"Paused", [](EventInstance i) { return i.setPaused(true); },
                               [](EventInstance i) { return i.setPaused(false); }, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timeline, PitchScalesTheTimeline) {
    EventInstance theme = play("event:/Music/Theme");
    theme.setPitch(2);
    frame(3);
    EXPECT_EQ(theme.timelinePosition(), 250);
    // A negative pitch is raised to 0, so the timeline cannot run backwards.
    theme.setPitch(-3);
    EXPECT_EQ(theme.pitch(), 0.0f);
}

TEST_F(Timeline, FadeOutPassesThroughStoppingWithFallingVolume) {
    EventInstance theme = play("event:/Music/Theme");
    frame(2);
    EXPECT_EQ(theme.stop(StopMode::AllowFadeOut), Result::Ok);
    // The state changes with the call, but the volume only begins to fall in the next update.
    EXPECT_EQ(theme.playbackState(), PlaybackState::Stopping);
    std::vector<float> heard;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(theme.playbackState(), PlaybackState::Stopping);
        frame();
        heard.push_back(theme.effectiveVolume());
    }
    // 250 ms of fade in steps of 62.5 ms.
    EXPECT_THAT(heard, ElementsAre(0.75f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(theme.playbackState(), PlaybackState::Stopped);
    ASSERT_EQ(callsOf(CallbackType::Stopped).size(), 1u);
    EXPECT_EQ(callsOf(CallbackType::Stopped)[0].frame, 6);
}

TEST_F(Timeline, ImmediateStopSkipsTheFadeAndAStoppedInstanceStaysQuiet) {
    EventInstance theme = play("event:/Music/Theme");
    frame(2);
    theme.stop(StopMode::Immediate);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Stopped);
    // Stopping again must neither bring back the Stopping state nor cause a second Stopped
    // callback.
    theme.stop(StopMode::AllowFadeOut);
    frame();
    EXPECT_EQ(callsOf(CallbackType::Stopped).size(), 1u);
    EXPECT_EQ(theme.effectiveVolume(), 0.0f);
}

TEST_F(Timeline, StartingAStartedInstanceRestartsFromZero) {
    EventInstance theme = play("event:/Music/Theme");
    frame(4);
    theme.start();
    EXPECT_EQ(theme.timelinePosition(), 0);
    EXPECT_EQ(theme.playbackState(), PlaybackState::Starting);
    frame();
    // The second start reports Restarted in place of Starting, followed by Started as usual. That
    // gives one Starting, from play, but two Started.
    EXPECT_EQ(callsOf(CallbackType::Restarted).size(), 1u);
    EXPECT_EQ(callsOf(CallbackType::Started).size(), 2u);
    EXPECT_EQ(callsOf(CallbackType::Starting).size(), 1u);
}

TEST_F(Timeline, PositionWrittenIsReadAndTheTimelineGoesOnFromIt) {
    EventInstance theme = play("event:/Music/Theme");
    frame(2);
    EXPECT_EQ(theme.setTimelinePosition(700), Result::Ok);
    EXPECT_EQ(theme.timelinePosition(), 700);
    frame();
    // Written past the sustain point, so it is not held there.
    EXPECT_EQ(theme.timelinePosition(), 762);
    EXPECT_EQ(theme.setTimelinePosition(-1), Result::InvalidParam);

    // Written while stopped: the next start begins there.
    EventInstance other = audio().createInstance("event:/Music/Theme");
    other.setTimelinePosition(250);
    other.start();
    frame(2);
    // The first frame starts the instance at 250 and the second adds a step, 312.5 in all. A start
    // from the stopped state keeps the written position, whereas restarting a playing instance
    // goes back to 0.
    EXPECT_EQ(other.timelinePosition(), 312);
}

TEST_F(Timeline, OneShotReportsItsSoundAndMarkerAndStopsAtItsEnd) {
    EventInstance step = play("event:/SFX/Step");
    frame(17); // 1000 ms
    // The three callbacks of the start are left out, so the list holds what the timeline itself
    // causes. Frame 3 stands at 125 ms, frame 5 at 250, frame 7 at 375 and frame 17 at the end,
    // 1000.
    std::vector<std::pair<CallbackType, int>> seen;
    for (const Call& c : calls)
        if (c.type != CallbackType::Created && c.type != CallbackType::Starting &&
            c.type != CallbackType::Started)
            seen.push_back({c.type, c.frame});
    EXPECT_THAT(
        seen, ElementsAre(std::pair{CallbackType::SoundPlayed, 3}, std::pair{CallbackType::TimelineMarker, 5},
                          std::pair{CallbackType::SoundStopped, 7}, std::pair{CallbackType::Stopped, 17}));
    EXPECT_EQ(callsOf(CallbackType::SoundPlayed)[0].name, "step");
    EXPECT_EQ(callsOf(CallbackType::TimelineMarker)[0].name, "hit");
    EXPECT_EQ(step.playbackState(), PlaybackState::Stopped);
}

TEST_F(Timeline, LoopingEventStartsItsTimelineAgain) {
    EventInstance hum = play("event:/SFX/Hum");
    frame(10); // 562.5 ms: one wrap at 500
    EXPECT_EQ(hum.playbackState(), PlaybackState::Playing);
    // Nine steps make 562.5 ms, and what goes past 500 carries over into the next round, so no
    // time is lost at the wrap. The sound has been started twice but stopped once, since its
    // second run is still going.
    EXPECT_EQ(hum.timelinePosition(), 62);
    EXPECT_EQ(callsOf(CallbackType::SoundPlayed).size(), 2u);
    EXPECT_EQ(callsOf(CallbackType::SoundStopped).size(), 1u);
}

TEST_F(Timeline, MaskLimitsTheKindsDelivered) {
    EventInstance step = audio().createInstance("event:/SFX/Step");
    // The recorder stores whatever it is given, so the mask must be applied before the callback is
    // called.
    step.setCallback(recorder(), CallbackType::Stopped | CallbackType::TimelineMarker);
    step.start();
    frame(17);
    std::vector<CallbackType> types;
    for (const Call& c : calls) types.push_back(c.type);
    EXPECT_THAT(types, ElementsAre(CallbackType::TimelineMarker, CallbackType::Stopped));
}

TEST_F(Timeline, ParametersAreClampedToTheirRange) {
    EventInstance theme = audio().createInstance("event:/Music/Theme");
    // Starts at a value that the parameter cannot take, so the default read below must have been
    // written by the call.
    float v = -1;
    ASSERT_EQ(theme.getParameter("Intensity", &v), Result::Ok);
    EXPECT_FLOAT_EQ(v, 0.5f);
    const struct {
        const char* name;
        float set, read;
    } cases[] = {{"Intensity", 0.25f, 0.25f}, {"Intensity", 7, 1}, {"Intensity", -2, 0},
                 {"Depth", -30, -10},         {"Depth", 3, 3},     {"Depth", 10, 10}};
    // A value outside the range still answers Ok and is stored as the nearest limit, so a caller
    // learns of the change only by reading it back. For example, 7 becomes 1 and -30 becomes -10.
    for (const auto& c : cases) {
        EXPECT_EQ(theme.setParameter(c.name, c.set), Result::Ok) << c.name << " " << c.set;
        theme.getParameter(c.name, &v);
        EXPECT_FLOAT_EQ(v, c.read) << c.name << " " << c.set;
    }
    EXPECT_EQ(theme.setParameter("Nope", 1), Result::NotFound);
    EXPECT_EQ(theme.getParameter("Nope", &v), Result::NotFound);
}

TEST_F(Timeline, ReleaseFreesOnceStoppedAndASecondReleaseIsAnError) {
    EventInstance step = play("event:/SFX/Step");
    frame(2);
    EXPECT_EQ(step.release(), Result::Ok);
    EXPECT_EQ(step.release(), Result::InvalidHandle);
    EXPECT_FALSE(step.isValid());
    // Changes are refused, as for a destroyed instance.
    EXPECT_EQ(step.setVolume(0.5f), Result::InvalidHandle);
    EXPECT_EQ(step.start(), Result::InvalidHandle);
    EXPECT_EQ(step.stop(StopMode::Immediate), Result::InvalidHandle);
    // Because this is refused too, the recorder stays in place and still hears the Destroyed
    // callback at the end.
    EXPECT_EQ(step.setCallback(nullptr), Result::InvalidHandle);
    // Released, but it plays to its end, is heard and answers what it is until then.
    EXPECT_EQ(step.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(step.description().path(), "event:/SFX/Step");
    EXPECT_EQ(step.volume(), 1.0f);
    EXPECT_EQ(audio().instanceCount(), 1);
    EXPECT_EQ(audio().nullOutput()->voices().size(), 1u);
    // With the two frames above this makes 16, or 15 steps: 937.5 ms, one step before the end. The
    // next frame stops the instance and frees it in the same update.
    frame(14);
    EXPECT_EQ(audio().instanceCount(), 1);
    EXPECT_EQ(step.timelinePosition(), 937);
    EXPECT_GT(step.effectiveVolume(), 0.0f);
    frame();
    EXPECT_EQ(audio().instanceCount(), 0);
    EXPECT_EQ(step.playbackState(), PlaybackState::Stopped) << "freed";
    EXPECT_FALSE(step.description().isValid());
    // A freed instance reads as 0 and not as its last position.
    EXPECT_EQ(step.timelinePosition(), 0);
    ASSERT_EQ(callsOf(CallbackType::Destroyed).size(), 1u);
    EXPECT_EQ(callsOf(CallbackType::Destroyed)[0].frame, 17);
    EXPECT_TRUE(audio().nullOutput()->voices().empty());

    // The freed slot is reused, but the old handle does not reach the new instance.
    EventInstance next = audio().createInstance("event:/SFX/Step");
    EXPECT_TRUE(next.isValid());
    EXPECT_FALSE(step.isValid());
    EXPECT_NE(step, next);
}

TEST_F(Timeline, PropertiesByIndexOverrideTheDistances) {
    EventInstance step = audio().createInstance("event:/SFX/Step");
    // Nothing has been set yet, so the properties give the distances from the bank.
    EXPECT_FLOAT_EQ(step.property(3), 1.0f);
    EXPECT_FLOAT_EQ(step.property(4), 11.0f);
    EXPECT_EQ(step.setProperty(3, 2.5f), Result::Ok);
    EXPECT_EQ(step.setProperty(4, 30), Result::Ok);
    EXPECT_FLOAT_EQ(step.property(static_cast<int>(EventProperty::MinimumDistance)), 2.5f);
    EXPECT_FLOAT_EQ(step.property(4), 30.0f);
    // A value of -1 removes the override, and the bank's distance of 11 shows again.
    EXPECT_EQ(step.setProperty(4, -1), Result::Ok);
    EXPECT_FLOAT_EQ(step.property(4), 11.0f);
    // Indices on either side of the known properties are refused.
    EXPECT_EQ(step.setProperty(6, 1), Result::InvalidParam);
    EXPECT_EQ(step.setProperty(-1, 1), Result::InvalidParam);
}

} // namespace
