/*
 * Checks coroutine tasks: when they resume, how errors travel, what cancels them and how delays
 * follow scaled time. A CompletionSource plays the outside operation, and the coroutines write
 * each stage to a shared trace. The tests complete a source, step frames and then compare the
 * trace, since a completion is only delivered in a later frame.
 */
#include "support/EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/NetSystem.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::net;

namespace {

struct Owner : Component {
    ENGINE_COMPONENT(Owner, Component)
};
ENGINE_REGISTER(Owner)

class Tasking : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
    std::vector<std::string> trace;
};

// Notes when its frame is destroyed, so a test sees a cancellation take the frame with it.
struct FrameGuard {
    // Written to from the destructor, so the vector has to outlive the coroutine frame.
    std::vector<std::string>* trace;
    ~FrameGuard() { trace->push_back("frame gone"); }
};

Task<int> awaitSource(Task<int> source, std::vector<std::string>& trace) {
    // Declared first and therefore destroyed last, so "frame gone" follows the value or error
    // line.
    FrameGuard guard{&trace};
    trace.push_back("waiting");
    Result<int> r = co_await source;
    trace.push_back(r.ok() ? "value " + std::to_string(*r.value) : "error " + r.error);
    // Doubling shows that the value passed through the coroutine: 21 comes out as 42, and an error
    // as -1.
    co_return r.ok() ? *r.value * 2 : -1;
}

TEST_F(Tasking, ACompletionResumesItsAwaiterInTheNetPhaseOfTheNextFrameOnly) {
    CompletionSource<int> source;
    Task<int> doubled = start(awaitSource(source.task(), trace));
    EXPECT_EQ(trace, std::vector<std::string>{"waiting"}) << "a started task runs at once to its first wait";
    frames(1);
    EXPECT_TRUE(source.trySetResult(21));
    EXPECT_FALSE(source.trySetResult(5)) << "only the first completion counts";
    EXPECT_FALSE(source.trySetError("late"));
    EXPECT_EQ(trace.size(), 1u) << "never inside the call that completed it";
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "value 21", "frame gone"}));
    ASSERT_TRUE(doubled.done());
    EXPECT_EQ(doubled.result().value, 42);
    EXPECT_EQ(tasks().count(), 0u);
}

Task<void> throwsAfter(Task<int> source) {
    co_await source;
    // The exception leaves the coroutine body and becomes the task's error, with its message as
    // the text.
    throw std::runtime_error("bad answer");
}

TEST_F(Tasking, ErrorsReachTheAwaiterAndAnErrorNobodyReadsIsLoggedOnce) {
    CompletionSource<int> source;
    Task<int> observed = start(awaitSource(source.task(), trace));
    source.trySetError("no route");
    frames(1);
    EXPECT_EQ(trace[1], "error no route");
    EXPECT_EQ(observed.result().value, -1);

    CompletionSource<int> other;
    { Task<void> dropped = start(throwsAfter(other.task())); }
    // The handle is already gone here, but the task still runs on, and its error ends up in the
    // log.
    other.trySetResult(1);
    frames(2);
    EXPECT_EQ(log_->count("nobody awaited it: bad answer"), 1);
    EXPECT_EQ(log_->count("nobody awaited it"), 1) << "the error that was read is not logged";
}

TEST_F(Tasking, AComponentsTasksAreCancelledWithItAndEveryTaskAtShutdown) {
    GameObject& holder = GameObject::create("Holder");
    CompletionSource<int> first, second;
    Task<int> owned = start(awaitSource(first.task(), trace), &holder.addComponent<Owner>());
    Task<int> engineOwned = start(awaitSource(second.task(), trace));
    destroy(holder);
    frames(2);
    // Completing the source after its awaiter was cancelled must add nothing to the trace.
    first.trySetResult(1);
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "waiting", "frame gone"}));
    ASSERT_TRUE(owned.done());
    EXPECT_EQ(owned.result().error, "cancelled");
    // Only the task started without an owner is left.
    EXPECT_EQ(tasks().count(), 1u);
    engine_.reset();
    EXPECT_EQ(trace.back(), "frame gone") << "shutdown destroys the waiting task";
    // Three entries came before shutdown, and the fourth is the second "frame gone", with no value
    // or error line between.
    EXPECT_EQ(trace.size(), 4u) << "and resumes nothing";
    EXPECT_EQ(engineOwned.result().error, "cancelled");
}

Task<float> waitScaled(double seconds) {
    co_await delay(seconds);
    // Gives back the scaled time at which the wait ended, for the range check in the test.
    co_return Time::time();
}

Task<float> awaitChild(std::vector<std::string>& trace) {
    trace.push_back("parent");
    Result<float> r = co_await waitScaled(0.5);
    trace.push_back("child ended");
    co_return *r.value;
}

TEST_F(Tasking, ScaledWaitsStandStillAtTimeScaleZeroAndChildTasksResumeTheirParent) {
    Task<float> t = start(awaitChild(trace));
    // The wait has already begun when time stops, so 200 frames must not bring it any closer to
    // its end.
    Time::setTimeScale(0);
    frames(200);
    EXPECT_FALSE(t.done());
    Time::setTimeScale(1);
    frames(60);
    ASSERT_TRUE(t.done());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child ended"}));
    EXPECT_GE(*t.result().value, 0.5f);
    // The wait may overshoot by less than 1.5 / 90, about 0.017 seconds.
    EXPECT_LT(*t.result().value, 0.5f + 1.5f / 90);
}

} // namespace
