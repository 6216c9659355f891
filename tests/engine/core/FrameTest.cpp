/*
 * Checks the frame clock and the order of phases within a frame. Components count or name the
 * calls they receive, and the tests compare those records with the frame rate and time scale in
 * force. The target rate sets the length of a headless frame, and scaled time feeds the fixed
 * steps.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Frame = coretest::TraceTest;

// Counts the fixed steps of a frame and hands the number over in lateUpdate, which comes after
// them. The perFrame pointer must be set before the first frame runs, and the vector must outlive
// those frames.
struct FixedCounter : Component {
    ENGINE_COMPONENT(FixedCounter, Component)
    int fixedThisFrame = 0;
    std::vector<int>* perFrame = nullptr;
    void fixedUpdate() override { ++fixedThisFrame; }
    void lateUpdate() override {
        perFrame->push_back(fixedThisFrame);
        fixedThisFrame = 0;
    }
};
ENGINE_REGISTER(FixedCounter)

TEST_F(Frame, FixedStepsAccrueOnScaledTimeAt90FramesPerSecond) {
    Time::setTargetFrameRate(90);
    std::vector<int> perFrame;
    auto& c = GameObject::create("F").addComponent<FixedCounter>();
    c.perFrame = &perFrame;
    frames(18);
    // 0.2 s of frames of 1/90 s: ten fixed steps of 0.02 s, never two in one frame.
    int total = 0;
    for (int n : perFrame) total += n;
    EXPECT_EQ(total, 10);
    // Each frame adds 1/90 s, about 0.56 of a fixed step. After two frames the sum is 1.11 steps,
    // so one runs; after three it is 1.67, so none does. Frames 8 and 9 reach 4.44 and 5, which
    // gives two in a row. Frames 9 and 18 land exactly on a step, so rounding must not push it
    // into the next frame.
    EXPECT_THAT(perFrame, ElementsAreArray({0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1}));
    EXPECT_NEAR(Time::time(), 0.2f, 1e-5f);
}

TEST_F(Frame, TimeScaleZeroStopsScaledClocksAndFixedSteps) {
    std::vector<int> perFrame;
    auto& c = GameObject::create("F").addComponent<FixedCounter>();
    c.perFrame = &perFrame;
    frames(3);
    float before = Time::time();
    float unscaledBefore = Time::unscaledTime();
    Time::setTimeScale(0);
    // Drops the counts from the running clock, leaving only frames at scale zero.
    perFrame.clear();
    frames(10);
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledTime(), unscaledBefore);
    EXPECT_THAT(perFrame, ::testing::Each(0));
}

TEST_F(Frame, HeadlessStepIsOneOverTheTargetRate) {
    EXPECT_DOUBLE_EQ(Time::headlessFrameStep(), 1.0 / 90.0) << "the project's frame rate";
    Time::setTargetFrameRate(50);
    engine().step();
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 50.0f, 1e-7f);
    EXPECT_EQ(Time::frameCount(), 1);
}

// Records which phase a component sees in each frame, next to a routine's resumption.
struct PhaseProbe : Component {
    ENGINE_COMPONENT(PhaseProbe, Component)
    std::vector<std::string> seen;
    void start() override {
        seen.push_back("start");
        startRoutine(loop());
    }
    void fixedUpdate() override { seen.push_back("fixed"); }
    void update() override { seen.push_back("update"); }
    void lateUpdate() override { seen.push_back("late"); }
    // Never finishes. Each round waits for the next frame, resumes between update and lateUpdate,
    // then waits again for the end of that frame. Started in frame one, it first resumes in frame
    // two.
    Routine loop() {
        for (;;) {
            co_await wait::nextFrame();
            seen.push_back("routine");
            co_await wait::endOfFrame();
            seen.push_back("endOfFrame");
        }
    }
};
ENGINE_REGISTER(PhaseProbe)

TEST_F(Frame, PhasesRunInTheDocumentedOrder) {
    Time::setTargetFrameRate(50); // exactly one fixed step per frame
    auto& p = GameObject::create("P").addComponent<PhaseProbe>();
    frames(2);
    // Fixed updates only reach started components, so the first frame has none.
    EXPECT_THAT(p.seen,
                ElementsAre("start", "update", "late", "fixed", "update", "routine", "late", "endOfFrame"));
}

} // namespace
