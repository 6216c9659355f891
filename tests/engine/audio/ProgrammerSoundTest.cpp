/*
 * Follows a programmer sound from the request for it to its destroy callback. The recorder answers
 * the request with a sound from the audio tables, the instrument then lasts as long as that sound,
 * and the destroy callback hands the same sound back for release. Expected frames come from the
 * fixed step: frame 1 stands at 0 ms and frame n at (n - 1) x 62.5 ms. The remaining tests cover
 * requests that give no sound, early stops and a change of voice bank.
 */
#include "AudioFixture.h"

#include <gmock/gmock.h>

using namespace audiotest;
using ::testing::ElementsAre;

namespace {

class ProgrammerSound : public AudioTest {};

// The frames follow from the timeline. For "event:/VO/Late" the instrument starts at 250 ms, 4
// steps after frame 1, so it is created in frame 5. Its 500 ms take 8 more steps, so it is
// destroyed in frame 13.
struct VoiceCase {
    const char* path;
    // When this is empty the recorder takes the key from the last part of the event path, so
    // "event:/SFX/Pick/fall" looks up "fall".
    const char* instrumentName; // as the middleware reports it
    int createdFrame;
    int destroyedFrame; // the update whose timeline passed the sound's end
    int subsound;
    bool released = false; // released as soon as it starts: it plays on and reports the same
};

class VoiceLine : public AudioTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceLine, SoundFromTheTableLastsItsLengthAndIsDestroyedWithTheSameProperties) {
    const VoiceCase& c = GetParam();
    EventInstance line = play(c.path);
    // Released before the first frame has run, so even the Created and Starting callbacks come
    // after the release. The reads further down must still work through the released handle.
    if (c.released) {
        ASSERT_EQ(line.release(), Result::Ok);
    }
    // Stops one update short of the end, so the sound can be checked while it plays. The single
    // frame after these checks then has to cross the end.
    frame(c.destroyedFrame - 1);
    ASSERT_EQ(callsOf(CallbackType::CreateProgrammerSound).size(), 1u);
    EXPECT_EQ(callsOf(CallbackType::CreateProgrammerSound)[0].frame, c.createdFrame);
    EXPECT_EQ(callsOf(CallbackType::CreateProgrammerSound)[0].name, c.instrumentName);
    EXPECT_TRUE(callsOf(CallbackType::DestroyProgrammerSound).empty());
    EXPECT_EQ(line.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(line.description().path(), c.path);
    EXPECT_EQ(audio().soundCount(), 1);

    frame();
    const auto destroyed = callsOf(CallbackType::DestroyProgrammerSound);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].frame, c.destroyedFrame);
    EXPECT_EQ(destroyed[0].name, c.instrumentName);
    // The recorder copies the handle before it releases the sound, so this shows that the callback
    // was given the sound back, though the sound itself is gone by now.
    EXPECT_NE(destroyed[0].sound, Sound{});
    EXPECT_EQ(destroyed[0].subsound, c.subsound);
    EXPECT_EQ(audio().soundCount(), 0);
    // The event has nothing left to play once its only instrument is done.
    EXPECT_EQ(line.playbackState(), PlaybackState::Stopped);
    ASSERT_EQ(callsOf(CallbackType::Stopped).size(), 1u);
    EXPECT_EQ(callsOf(CallbackType::Stopped)[0].frame, c.destroyedFrame);
    EXPECT_EQ(line.description().isValid(), !c.released) << "a released instance is freed once stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VoiceLine,
    ::testing::Values(VoiceCase{"event:/VO/Line", "l1_hello", 1, 9, 2},      // 500 ms
                      VoiceCase{"event:/SFX/Pick/fall", "", 1, 5, -1},       // key "fall", 250 ms
                      VoiceCase{"event:/SFX/Pick/fall", "", 1, 5, -1, true}, // released
                      VoiceCase{"event:/VO/Line", "l1_hello", 1, 9, 2, true},
                      VoiceCase{"event:/VO/Late", "l1_hello", 5, 13, 2})); // starts at 250 ms

TEST_F(ProgrammerSound, FirstUpdateDeliversCreatedStartingStartedThenTheRequest) {
    play("event:/VO/Line");
    // Starting the instance delivers nothing by itself, so the order checked below is that of a
    // single update.
    EXPECT_TRUE(calls.empty());
    frame();
    std::vector<CallbackType> types;
    for (const Call& c : calls) types.push_back(c.type);
    EXPECT_THAT(types, ElementsAre(CallbackType::Created, CallbackType::Starting, CallbackType::Started,
                                   CallbackType::CreateProgrammerSound));
}

struct SilentCase {
    const char* path;
    Result answer;
};

// Two ways to end up without a sound: the callback succeeds but leaves the sound empty, or it
// returns an error. Both have to give an instrument of no length, which lets the event start and
// stop within frame 1.
class NoSound : public AudioTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(NoSound, InstrumentLastsNoTimeAndIsDestroyedInTheSameUpdate) {
    EventInstance line = play(GetParam().path, GetParam().answer);
    frame();
    const auto destroyed = callsOf(CallbackType::DestroyProgrammerSound);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].frame, 1);
    EXPECT_EQ(destroyed[0].sound, Sound{});
    EXPECT_EQ(destroyed[0].subsound, -1);
    EXPECT_EQ(line.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(callsOf(CallbackType::Stopped).size(), 1u);
    EXPECT_EQ(audio().soundCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, NoSound,
                         ::testing::Values(SilentCase{"event:/VO/Missing", Result::Ok}, // key not in a table
                                           SilentCase{"event:/VO/Line", Result::EventNotFound})); // declined

TEST_F(ProgrammerSound, SoundGivenWithAnErrorResultIsReleasedByTheSystem) {
    EventInstance line = audio().createInstance("event:/VO/Line");
    line.setCallback([this](CallbackType type, EventInstance, CallbackParameters& p) {
        // The destroy callback is ignored here, so this test never releases the sound. A count of
        // 0 afterwards can only come from the system.
        if (type != CallbackType::CreateProgrammerSound) return Result::Ok;
        SoundInfo info;
        audio().getSoundInfo("l1_hello", &info);
        audio().createSound(info, SoundMode::Default, &p.programmerSound->sound);
        return Result::EventNotFound;
    });
    line.start();
    frame();
    EXPECT_EQ(audio().soundCount(), 0);
    EXPECT_EQ(line.playbackState(), PlaybackState::Stopped);
}

TEST_F(ProgrammerSound, StoppingTheEventDestroysThePlayingSound) {
    EventInstance line = play("event:/VO/Line");
    frame(3);
    line.stop(StopMode::Immediate);
    // The stop takes effect between frames, but the sound stays with the callback's owner until
    // the next update delivers the destroy, which is frame 4 after the three above.
    EXPECT_TRUE(callsOf(CallbackType::DestroyProgrammerSound).empty());
    frame();
    const auto destroyed = callsOf(CallbackType::DestroyProgrammerSound);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].frame, 4);
    EXPECT_NE(destroyed[0].sound, Sound{});
    EXPECT_EQ(audio().soundCount(), 0);
}

TEST_F(ProgrammerSound, SoundInfoFollowsTheLoadedVoiceBank) {
    SoundInfo info;
    ASSERT_EQ(audio().getSoundInfo("l1_hello", &info), Result::Ok);
    EXPECT_EQ(info.length, 500);
    EXPECT_EQ(info.file, "vo/en/l1_hello.ogg");

    // The key disappears together with its bank. The same key then resolves to the recording of
    // whichever voice bank is loaded next.
    EXPECT_EQ(audio().unloadBank("VoiceEn"), Result::Ok);
    EXPECT_EQ(audio().getSoundInfo("l1_hello", &info), Result::NotFound);
    EXPECT_EQ(audio().loadBank("VoiceRu", true), Result::Ok);
    EXPECT_TRUE(audio().sampleDataLoaded("VoiceRu"));
    ASSERT_EQ(audio().getSoundInfo("l1_hello", &info), Result::Ok);
    EXPECT_EQ(info.length, 750);
    // The English bank has this line at subsound 2, so the index must be read anew after a change
    // of bank and not be remembered.
    EXPECT_EQ(info.subsoundIndex, 0);

    // A line started now lasts the new recording.
    play("event:/VO/Line");
    // 750 ms are 12 steps, and frame 1 stands at 0, so the sound still plays in frame 12 and ends
    // in frame 13.
    frame(12);
    EXPECT_TRUE(callsOf(CallbackType::DestroyProgrammerSound).empty());
    frame();
    EXPECT_EQ(callsOf(CallbackType::DestroyProgrammerSound).size(), 1u);
}

TEST_F(ProgrammerSound, SoundsKeepTheirModeAndRefuseBadInput) {
    SoundInfo info;
    ASSERT_EQ(audio().getSoundInfo("fall", &info), Result::Ok);
    Sound s;
    ASSERT_EQ(audio().createSound(info, SoundMode::CreateCompressedSample | SoundMode::NonBlocking, &s),
              Result::Ok);
    EXPECT_TRUE(hasMode(s.mode(), SoundMode::NonBlocking));
    EXPECT_EQ(s.length(), 250);
    EXPECT_EQ(s.release(), Result::Ok);
    EXPECT_EQ(s.release(), Result::InvalidHandle);
    EXPECT_EQ(Sound{}.release(), Result::InvalidHandle);
    EXPECT_EQ(audio().createSound(SoundInfo{}, SoundMode::Default, &s), Result::InvalidParam);
    // Bit 20 belongs to no mode that the system accepts, and one unknown bit is enough to refuse
    // the call.
    EXPECT_EQ(audio().createSound(info, static_cast<SoundMode>(1u << 20), &s), Result::InvalidParam);
    // Neither the refused calls nor the second release may disturb the count of live sounds.
    EXPECT_EQ(audio().soundCount(), 0);
}

} // namespace
