/*
 * Pins down when callbacks run and what they may do. Calls such as start and stop change an
 * instance at once, but the callbacks they cause are held back until the audio step of the next
 * update. One test brackets that step with a component that counts before it and a system that
 * counts after it. The others let callbacks act on instances from inside the delivery, and check
 * that handles do not outlive their engine.
 */
#include "AudioFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

using namespace audiotest;

namespace {

class Delivery : public AudioTest {};

// Drives instances from the frame's update and looks at the callbacks before and after.
struct Driver : engine::Component {
    ENGINE_COMPONENT(Driver, engine::Component)
    std::vector<Call>* calls = nullptr;
    EventInstance instance;
    std::size_t seenInUpdate = 0, seenInLateUpdate = 0;
    void update() override {
        // Counted before the calls below, so it shows what arrived between the start of the frame
        // and this update. The count in lateUpdate then shows whether those calls raised anything
        // by themselves.
        seenInUpdate = calls->size();
        // Every kind that start and stop can cause, raised in the middle of the frame.
        instance.start();
        instance.stop(StopMode::Immediate);
        instance.start();
    }
    void lateUpdate() override { seenInLateUpdate = calls->size(); }
};
ENGINE_REGISTER(Driver)

// Sees the callback count in the render step, after the audio step.
struct AfterAudio : engine::System {
    std::vector<Call>* calls = nullptr;
    std::size_t seen = 0;
    void render() override { seen = calls->size(); }
};

TEST_F(Delivery, CallbacksArriveOnlyInTheAudioStepOfTheFrame) {
    EventInstance line = audio().createInstance("event:/VO/Line");
    line.setCallback(recorder());
    // Three calls outside a frame, two of which would cause callbacks if delivery were immediate.
    line.start();
    line.stop(StopMode::Immediate);
    line.setTimelinePosition(0);
    EXPECT_TRUE(calls.empty());

    auto& driver = engine::GameObject::create("Driver").addComponent<Driver>();
    driver.calls = &calls;
    driver.instance = line;
    AfterAudio after;
    after.calls = &calls;
    // The order value places this system behind the audio step, so its count already holds the
    // callbacks of the same frame.
    engine().addSystem(&after, 1000);
    for (int n = 1; n <= 12; ++n) {
        const std::size_t before = calls.size();
        frame();
        EXPECT_EQ(driver.seenInUpdate, before) << "frame " << n;
        EXPECT_EQ(driver.seenInLateUpdate, before) << "frame " << n;
        EXPECT_EQ(after.seen, calls.size()) << "frame " << n;
        // The loop number equals the engine's frame count because no frame has run before the
        // loop. A frame() added above it would break this check.
        for (std::size_t k = before; k < calls.size(); ++k) EXPECT_EQ(calls[k].frame, n);
    }
    // The system lives on the stack of this test, so the engine has to let go of its pointer
    // before the test returns.
    engine().removeSystem(&after);
    EXPECT_GT(callsOf(CallbackType::Restarted).size(), 0u);
    EXPECT_GT(callsOf(CallbackType::CreateProgrammerSound).size(), 0u);
    // Every sound given was released by a destroy callback in the end.
    line.stop(StopMode::Immediate);
    // The driver is switched off before the last frame, since its update would otherwise start the
    // line again and leave a new sound without its destroy callback.
    driver.setEnabled(false);
    frame();
    EXPECT_EQ(callsOf(CallbackType::CreateProgrammerSound).size(),
              callsOf(CallbackType::DestroyProgrammerSound).size());
    EXPECT_EQ(audio().soundCount(), 0);
}

TEST_F(Delivery, CallbackMayDriveInstancesAndCreateOthers) {
    EventInstance follow;
    EventInstance step = audio().createInstance("event:/SFX/Step");
    step.setCallback([&](CallbackType type, EventInstance self, CallbackParameters&) {
        if (type == CallbackType::TimelineMarker) {
            self.stop(StopMode::Immediate);
            self.release();
            follow = audio().createInstance("event:/VO/Line");
            follow.setCallback(recorder());
            follow.start();
        }
        return Result::Ok;
    });
    step.start();
    // Frame 1 starts the step at 0 and frame 5 brings it to 4 x 62.5 = 250 ms, where the marker
    // fires. The line started inside that callback is still Starting afterwards, and its own first
    // callbacks come in frame 6.
    frame(5);
    EXPECT_FALSE(step.isValid());
    EXPECT_EQ(follow.playbackState(), PlaybackState::Starting);
    frame();
    EXPECT_EQ(follow.playbackState(), PlaybackState::Playing);
    EXPECT_EQ(callsOf(CallbackType::CreateProgrammerSound).size(), 1u);
    EXPECT_EQ(audio().instanceCount(), 1);
}

TEST_F(Delivery, CallbackThatRestartsItselfForeverCannotHoldTheFrame) {
    EventInstance theme = audio().createInstance("event:/Music/Theme");
    int restarts = 0;
    theme.setCallback([&](CallbackType type, EventInstance self, CallbackParameters&) {
        if (type == CallbackType::Restarted || type == CallbackType::Starting) {
            // Each start made here causes another Restarted, so the delivery never runs dry by
            // itself.
            ++restarts;
            self.start();
        }
        return Result::Ok;
    });
    theme.start();
    frame(3);
    // Each update delivers a bounded number of rounds and leaves the rest for the next one.
    EXPECT_GT(restarts, 3);
    EXPECT_LE(restarts, 3 * 16);
}

TEST_F(Delivery, HandlesFromAnEarlierEngineAreStale) {
    EventInstance old = audio().createInstance("event:/Music/Theme");
    ASSERT_TRUE(old.isValid());
    engine_.reset();
    EXPECT_FALSE(old.isValid());
    SetUp();
    // The new engine gets an instance of the same event, so an old handle compared by its slot
    // alone could be taken for this one.
    audio().createInstance("event:/Music/Theme");
    EXPECT_FALSE(old.isValid());
    EXPECT_EQ(old.start(), Result::InvalidHandle);
}

} // namespace
