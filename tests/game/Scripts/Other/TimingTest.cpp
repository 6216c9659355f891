/*
 * Checks the timer, the ramp value and the delayed action against exact game times. The engine
 * fixture fixes the frame length at 0.02 s, so the tests can step to a chosen moment and compare
 * times on either side of it. The ramp needs no engine and is fed its time steps directly.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/Other/Timer.h"

using namespace engine;
using Veskal::Coroutines;
using Veskal::Lerper;
using Veskal::Timer;

namespace {

class Timing : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        Time::setTargetFrameRate(50); // 0.02 s frames make game times exact multiples
    }
    // Runs frames until game time reaches t (within a frame).
    void until(float t) {
        while (Time::time() + 1e-5f < t) engine().step();
    }
};

TEST_F(Timing, TimerFiresOnceStrictlyAfterItsEndTime) {
    Timer t;
    int fired = 0;
    // Takes an absolute game time, not a duration; here the two agree because the clock starts
    // near 0.
    t.Reset(0.1f, [&] { ++fired; });
    until(0.1f);
    // Fatal and exact, because the checks after it only mean something at precisely the end time,
    // five frames of 0.02 s in.
    ASSERT_EQ(Time::time(), 0.1f);
    // At exactly the end time the timer has not expired yet.
    EXPECT_FALSE(t.CheckNext());
    EXPECT_FALSE(t.Next());
    engine().step();
    EXPECT_TRUE(t.CheckNext());
    EXPECT_TRUE(t.Next());
    EXPECT_FALSE(t.Next());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.isActive);
}

TEST_F(Timing, PauseAndResumeKeepTheRemainingTime) {
    struct Case {
        const char* name;
        float pauseAt, resumeAt;
    };
    for (Case c : {Case{"short pause", 0.2f, 0.3f}, Case{"long pause", 0.2f, 5.0f}}) {
        Timer t;
        // No action is given, so the timer must also cope with an empty one.
        t.Reset(Time::time() + 1.0f, nullptr);
        float start = Time::time();
        until(start + c.pauseAt);
        t.Pause();
        // Holds what was left at the pause, 0.8 s in both cases, and stays fixed while the
        // remaining time keeps falling.
        float left = t.pauseTime;
        EXPECT_NEAR(left, 1.0f - c.pauseAt, 1e-4f) << c.name;
        engine().step();
        t.Pause(); // a second pause keeps the first remaining time
        EXPECT_EQ(t.pauseTime, left) << c.name;
        EXPECT_LT(t.RemainingTime(), left) << c.name << ": remaining time falls while paused";
        EXPECT_FALSE(t.Next()) << c.name << ": a paused timer never fires";
        // The long pause lasts well past the original end at 1 s, so resuming has to move the end
        // time instead of keeping it.
        until(start + c.resumeAt);
        t.Resume();
        EXPECT_NEAR(t.RemainingTime(), left, 1e-4f) << c.name;
        // A negative value marks a timer that is not paused.
        EXPECT_LT(t.pauseTime, 0) << c.name;
    }
}

TEST_F(Timing, PauseOnAnExpiredTimerRunsItsActionAndDisarms) {
    Timer t;
    int fired = 0;
    t.Reset(0.01f, [&] { ++fired; });
    // The end has passed but nothing has polled the timer, so its action is still due when the
    // pause comes.
    until(0.1f);
    t.Pause();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t.isActive);
    EXPECT_LT(t.pauseTime, 0);
    t.Resume();
    EXPECT_FALSE(t.Next());
    EXPECT_EQ(fired, 1);
}

TEST(Lerper, RampsClampsSnapsAndEnds) {
    struct Step {
        bool headingToZero;
        float delta;
        float expect;
        bool ended;
    };
    // A full ramp takes 2 s: a step of 1 s adds 0.5, and on the way back 0.5 s takes off 0.25,
    // giving 0.75. Turning round at 1 clears the ended state even with a step of 0.
    Lerper l(0, 2);
    const Step steps[] = {
        {false, 1.0f, 0.5f, false}, {false, 1.0f, 1.0f, true},  {false, 5.0f, 1.0f, true},
        {true, 0.0f, 1.0f, false},  {true, 0.5f, 0.75f, false}, {true, 10.0f, 0.0f, true},
    };
    for (const Step& s : steps) {
        l.IsZero = s.headingToZero;
        EXPECT_FLOAT_EQ(l.GetNext(s.delta), s.expect);
        EXPECT_EQ(l.Ended(), s.ended);
    }
    l.IsZero = false;
    // Jumps to the end it is heading for, which is 1 here because the flag for zero was just
    // cleared.
    l.Snap();
    EXPECT_EQ(l.value, 1.0f);
    l.Set(3.0f);
    EXPECT_EQ(l.value, 3.0f) << "Set does not clamp";
    l.Reset();
    EXPECT_EQ(l.value, 0.0f);
    EXPECT_TRUE(l.IsZero);
}

TEST_F(Timing, DoAfterTimeWaitsForGameTimeAndDiesWithItsOwner) {
    Component& owner = GameObject::create("A").transform();
    Component& other = GameObject::create("B").transform();
    int a = 0, b = 0;
    Coroutines::DoAfterTime(&owner, 0.1f, [&] { ++a; });
    Coroutines::DoAfterTime(&other, 0.1f, [&] { ++b; });
    Time::setTimeScale(0);
    // 100 frames would far exceed the 0.1 s delay if time were running.
    frames(100);
    EXPECT_EQ(a, 0) << "time scale 0 holds the delay";
    other.gameObject().setActive(false);
    Time::setTimeScale(1);
    frames(10);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0) << "a deactivated owner never runs the action";
    // Activating the owner again does not revive the dropped action.
    other.gameObject().setActive(true);
    frames(10);
    EXPECT_EQ(b, 0);
}

} // namespace
