/*
 * Checks when routines start, wait, resume and stop. Host offers one routine for each kind of wait
 * or ending and writes to its log as it goes, so a test starts a routine, advances frames and
 * compares the log. RoutineHandle shows from outside whether a routine still runs. The delays rely
 * on 90 frames making up one second: 0.5 seconds is 45 frames.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct Host : Component {
    ENGINE_COMPONENT(Host, Component)
    std::vector<std::string> log;

    Routine afterSeconds(double s, std::string what) {
        co_await wait::seconds(s);
        log.push_back(what);
    }
    Routine afterRealSeconds(double s) {
        co_await wait::realSeconds(s);
        log.push_back("real");
    }
    Routine child() {
        log.push_back("child begins");
        co_await wait::nextFrame();
        log.push_back("child ends");
    }
    Routine parent() {
        log.push_back("parent begins");
        co_await child();
        log.push_back("parent ends");
    }
    // Keeps the bare pointer across frames, so the bool has to outlive the routine.
    Routine untilFlag(bool* flag) {
        co_await wait::until([flag] { return *flag; });
        log.push_back("flag");
    }
    Routine selfStopping() {
        log.push_back("before");
        // Stops the very routine that is running; it must not come back after the next wait, so
        // "after" is never logged.
        stopAllRoutines();
        co_await wait::nextFrame();
        log.push_back("after");
    }
    Routine immediate() {
        log.push_back("ran");
        // With no co_await in the body, this is what makes the function a coroutine.
        co_return;
    }
};
ENGINE_REGISTER(Host)
ENGINE_METHODS(Host, immediate)

class Routines : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        host = &GameObject::create("H").addComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(Routines, ScaledDelayStandsStillWhileTimeScaleIsZero) {
    host->startRoutine(host->afterSeconds(0.5, "scaled"));
    host->startRoutine(host->afterRealSeconds(0.5));
    Time::setTimeScale(0);
    // A full second passes in real time, so the real delay ends while the scaled one has not
    // advanced at all.
    frames(90);
    EXPECT_THAT(host->log, ElementsAre("real"));
    Time::setTimeScale(1);
    // Frames 44 and 46 bracket the due frame, 45, so rounding in the summed frame times cannot
    // upset the test.
    frames(44);
    EXPECT_THAT(host->log, ElementsAre("real"));
    frames(2);
    EXPECT_THAT(host->log, ElementsAre("real", "scaled"));
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutinesForGood) {
    RoutineHandle h = host->startRoutine(host->afterSeconds(0.1, "fired"));
    EXPECT_TRUE(h.running());
    host->gameObject().setActive(false);
    EXPECT_FALSE(h.running());
    host->gameObject().setActive(true);
    // The delay would be over after 9 frames, so a routine that was merely paused would have
    // logged by now.
    frames(30);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(Routines, DisablingTheComponentDoesNotStopThem) {
    host->startRoutine(host->afterSeconds(0.05, "fired"));
    host->setEnabled(false);
    // 0.05 seconds is 4.5 frames, well within these ten.
    frames(10);
    EXPECT_THAT(host->log, ElementsAre("fired"));
}

TEST_F(Routines, DestroyingTheOwnerStopsThem) {
    RoutineHandle h = host->startRoutine(host->afterSeconds(0.05, "fired"));
    destroy(host->gameObject());
    frames(10);
    // The host is destroyed by now, so only the handle and the world's count are read.
    EXPECT_FALSE(h.running());
    EXPECT_EQ(World::current().routineCount(), 0u);
}

TEST_F(Routines, AwaitingARoutineRunsItAndResumesWhenItEnds) {
    host->startRoutine(host->parent());
    // startRoutine runs the body up to its first real wait before it returns, and that includes
    // the awaited child.
    EXPECT_THAT(host->log, ElementsAre("parent begins", "child begins"));
    // One frame is enough for both: the parent goes on in the same frame in which the child ends.
    frames(1);
    EXPECT_THAT(host->log, ElementsAre("parent begins", "child begins", "child ends", "parent ends"));
}

TEST_F(Routines, ConditionStopAndSelfStop) {
    bool flag = false;
    RoutineHandle h = host->startRoutine(host->untilFlag(&flag));
    frames(3);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    frames(1);
    EXPECT_THAT(host->log, ElementsAre("flag"));
    EXPECT_FALSE(h.running());

    host->log.clear();
    RoutineHandle s = host->startRoutine(host->selfStopping());
    frames(3);
    EXPECT_THAT(host->log, ElementsAre("before"));
    EXPECT_FALSE(s.running());
}

TEST_F(Routines, StartByNameAndOnInactiveObject) {
    RoutineHandle h = host->startRoutine("immediate");
    EXPECT_FALSE(h.running()) << "ran to its end within the call";
    EXPECT_THAT(host->log, ElementsAre("ran"));
    // An unknown name gives a handle that tests false, and a log message.
    EXPECT_FALSE(host->startRoutine("missing"));
    EXPECT_TRUE(log_->contains("No routine named 'missing'"));
    host->gameObject().setActive(false);
    // An inactive object refuses new routines, even one with a zero delay.
    EXPECT_FALSE(host->startRoutine(host->afterSeconds(0, "x")));
}

} // namespace
