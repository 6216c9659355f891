/*
 * Checks the skeleton controller and its legacy twin frame by frame. A state request is normally
 * taken up in a following frame and started on track 0; a looping one is throttled, while a
 * counted one locks out looping requests until its plays have completed, then starts the end state
 * and runs the callback. Completions come from the animation state, so many tests are about which
 * entry's completion may count. Faces play apart from this on track 2. Times are measured in
 * frames of 1/32 s, which floats add up exactly, so durations can be compared closely.
 */
#include "AnimTestScene.h"

#include "engine/core/World.h"
#include "engine/data/SceneFile.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Animation/legacy_BaseAnimationControllerSkeleton_legacy.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using namespace engine;
using namespace engine::anim;
using namespace Veskal;
using animctl::Frame;
using ::testing::ElementsAre;

namespace {

class SkeletonController : public animctl::AnimScene {
protected:
    void SetUp() override {
        AnimScene::SetUp();
        ctrl = &character<BaseAnimationControllerSkeleton>();
        frames(1);
        ASSERT_NE(ctrl->skeleton(), nullptr);
        state = ctrl->skeleton()->state();
        // Added after the first frame, so the idle that the character begins with is not in the
        // list. Faces start on track 2 and are left out.
        state->onStart.add([this](TrackEntry& e) {
            if (e.trackIndex() == 0) started.push_back(e.animationName());
        });
    }
    // Starts a looping state and waits until it shows.
    void loop(const std::string& name) {
        // The throttle can hold the request for several frames, so the helper waits for the name
        // instead of stepping a fixed number.
        ctrl->SetState(name);
        ASSERT_TRUE(runUntil([&] { return playing(*state) == name; })) << name;
    }
    // The time from the start of a counted "pick" to its callback, when it replaces "walk" three
    // quarters into its loop with a mix of 0.5 s, so that walk completes while it mixes out.
    template <class C>
    float mixOutCallbackDelay(C& c) {
        AnimationState& st = *c.skeleton()->state();
        c.SetState("walk");
        runUntil([&] { return playing(st) == "walk"; });
        // Walk's loop is 1 s long, which leaves 0.25 s of it, while pick takes 0.5 s. The returned
        // delay therefore tells whose completion ended the count.
        run(0.75f);
        float callbackAt = 0;
        c.SetState("pick", 1, "idle", [&] { callbackAt = Time::time(); });
        runUntil([&] { return playing(st) == "pick"; });
        const float started = Time::time();
        runUntil([&] { return callbackAt > 0; });
        return callbackAt - started;
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(started.begin(), started.end(), name));
    }

    BaseAnimationControllerSkeleton* ctrl = nullptr;
    AnimationState* state = nullptr;
    std::vector<std::string> started;
};

TEST_F(SkeletonController, LoopingRequestsAreThrottledAndOnlyTheLastOneShows) {
    TrackEntry* idle = entry(*state);
    ctrl->SetState("idle");
    // Longer than the throttle, so an accepted request would have replaced the entry by now. The
    // same pause lets the next request show after one frame.
    run(0.5f);
    EXPECT_EQ(entry(*state), idle) << "idle is the current state from the start";

    ctrl->SetState("walk");
    // Made in the same frame as the one for walk, it overwrites the waiting request, and walk
    // never starts.
    ctrl->SetState("run");
    frames(1);
    EXPECT_EQ(playing(*state), "run");
    EXPECT_TRUE(entry(*state)->loop);
    const float runStarted = Time::time();

    ctrl->SetState("walk");
    ASSERT_TRUE(runUntil([&] { return playing(*state) == "walk"; }));
    const float waited = Time::time() - runStarted;
    EXPECT_GT(waited, 0.2f) << "blendTime 0.1 + 0.1 s after the last change";
    // 0.2 s is 6.4 frames, so the change is first seen in the seventh, at 0.21875 s. The upper
    // bound allows that one frame and a rounding margin.
    EXPECT_LT(waited, 0.2f + Frame + 1e-4f);
    EXPECT_EQ(count("walk"), 1) << "the replaced request never showed before";
}

TEST_F(SkeletonController, CountedStatePlaysThenTheEndStateOnceThenTheCallback) {
    int calls = 0;
    std::string shownInCallback;
    bool endLoops = true;
    // Start values that the callback cannot leave behind: an end time of 0 has to come from the
    // new entry.
    float endTime = -1, callbackAt = 0;
    ctrl->SetState("pick", 1, "idle", [&] {
        ++calls;
        callbackAt = Time::time();
        shownInCallback = playing(*state);
        endLoops = entry(*state)->loop;
        endTime = entry(*state)->trackTime();
        // The end state runs as a single play and is not the current state, so asking for its name
        // is not dropped as a repeat; the next frame starts it looping.
        ctrl->SetState("idle");
    });
    frames(1);
    ASSERT_EQ(playing(*state), "pick");
    EXPECT_FALSE(entry(*state)->loop);
    const float pickStarted = Time::time();

    // Refused outright, not kept for later: walk has still not started a second after the
    // callback.
    ctrl->SetState("walk");
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_NEAR(callbackAt - pickStarted, 0.5f, 1e-4f);
    EXPECT_EQ(shownInCallback, "idle") << "the callback runs in the completion that starts the end state";
    EXPECT_FALSE(endLoops);
    EXPECT_EQ(endTime, 0.0f);
    EXPECT_FALSE(ctrl->waitingEnd);
    EXPECT_TRUE(ctrl->canChange);

    frames(1);
    EXPECT_EQ(playing(*state), "idle");
    EXPECT_TRUE(entry(*state)->loop) << "with no current state a request for the end state's name loops";
    run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("walk"), 0) << "looping requests are refused while the counted state runs";
}

TEST_F(SkeletonController, ACountOfTwoPlaysTheStateTwiceBeforeTheEnd) {
    int calls = 0;
    float callbackAt = 0;
    ctrl->SetState("pick", 2, "idle", [&] {
        ++calls;
        callbackAt = Time::time();
    });
    frames(1);
    const float pickStarted = Time::time();
    TrackEntry* first = entry(*state);
    // Pick lasts 0.5 s, so the first play has just ended. Its completion starts the second play
    // and leaves the callback to the end of that one, at 1.0 s.
    run(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(playing(*state), "pick");
    EXPECT_NE(entry(*state), first) << "the second play is a new entry";
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_NEAR(callbackAt - pickStarted, 1.0f, 1e-4f);
    EXPECT_EQ(count("pick"), 2);
}

TEST_F(SkeletonController, NoneAsEndStateClearsTrackZeroAndTheLastPoseHolds) {
    int calls = 0;
    ctrl->SetState("pick", 1, "<None>", [&] { ++calls; });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    EXPECT_EQ(entry(*state), nullptr);
    run(0.5f);
    // Nothing on track 0 poses the arm any more, so it stays where the end of pick left it.
    EXPECT_FLOAT_EQ(ctrl->skeleton()->skeleton()->findBone("arm")->rotation, 90.0f);
}

TEST_F(SkeletonController, NoneAsLoopingRequestLeavesTrackZeroAlone) {
    loop("walk");
    TrackEntry* walk = entry(*state);
    // Passes the 0.2 s throttle, so that the request below is taken up and does not merely wait.
    run(0.25f);
    ctrl->SetState("<None>");
    run(0.5f);
    EXPECT_EQ(entry(*state), walk);
    EXPECT_EQ(ctrl->currentState, "<None>");
    loop("run");
    EXPECT_EQ(count("run"), 1);
}

TEST_F(SkeletonController, CountedNoneCountsWhatPlaysOnTrackZero) {
    loop("walk");
    const float walkStarted = Time::time();
    float callbackAt = 0;
    // Nothing is started for this name; the walk already on the track supplies the completion that
    // is counted.
    ctrl->SetState("<None>", 1, "idle", [&] { callbackAt = Time::time(); });
    ASSERT_TRUE(runUntil([&] { return callbackAt > 0; }));
    EXPECT_NEAR(callbackAt - walkStarted, 1.0f, 1e-4f) << "walk's first loop ends";
    EXPECT_EQ(playing(*state), "idle");
}

TEST_F(SkeletonController, CountedNoneWithNothingOnTrackZeroCompletesAtOnce) {
    // With the track empty no completion could ever arrive, so the controller has to finish the
    // count itself in its next update.
    ctrl->Clear();
    int calls = 0;
    std::string shownInCallback;
    ctrl->SetState("<None>", 1, "pick", [&] {
        ++calls;
        shownInCallback = playing(*state);
    });
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownInCallback, "pick");
    EXPECT_FALSE(ctrl->waitingEnd);
    EXPECT_TRUE(ctrl->canChange);
}

TEST_F(SkeletonController, CountedNoneOfSeveralPlaysEndsWithASinglePlayOnTrackZero) {
    // Both controllers share the counting: restarting "<None>" starts nothing, so once the single
    // play has ended nothing would complete again.
    auto check = [&](SkeletonControllerBase& c) {
        frames(1);
        AnimationState& st = *c.skeleton()->state();
        // Started on the animation state directly and not looping, so it completes once, although
        // three plays are asked for below.
        st.setAnimation(0, "pick", false);
        const float pickStarted = Time::time();
        float callbackAt = 0;
        c.SetState("<None>", 3, "idle", [&] { callbackAt = Time::time(); });
        ASSERT_TRUE(runUntil([&] { return callbackAt > 0; }));
        // The tolerance is a whole frame here, so the end may be noticed one update after pick's
        // 0.5 s.
        EXPECT_NEAR(callbackAt - pickStarted, 0.5f, Frame + 1e-4f) << "pick's end";
        EXPECT_EQ(playing(st), "idle");
        EXPECT_FALSE(c.waitingEnd);
        EXPECT_TRUE(c.canChange);
    };
    check(*ctrl);
    check(character<legacy_BaseAnimationControllerSkeleton_legacy>());
}

TEST_F(SkeletonController, CountedRequestForTheLoopingStateStartsANewPlay) {
    loop("walk");
    // The old loop has 0.25 s left and would complete during the new play. Comparing entries, not
    // names, tells the two apart, since both are walk.
    run(0.75f);
    TrackEntry* looping = entry(*state);
    float callbackAt = 0;
    ctrl->SetState("walk", 1, "idle", [&] {
        callbackAt = Time::time();
        ctrl->SetState("run");
    });
    frames(1);
    ASSERT_NE(entry(*state), looping);
    EXPECT_FALSE(entry(*state)->loop);
    const float playStarted = Time::time();
    ASSERT_TRUE(runUntil([&] { return callbackAt > 0; }));
    EXPECT_NEAR(callbackAt - playStarted, 1.0f, 1e-4f)
        << "the old loop completing while it mixes out is not the new play";
    frames(1);
    EXPECT_EQ(playing(*state), "run") << "looping requests are taken again";
}

TEST_F(SkeletonController, AllowNextPlsAbandonsTheCountedStateWithoutItsCallback) {
    loop("run");
    run(0.25f);
    int calls = 0;
    ctrl->SetState("run", 1, "idle", [&] { ++calls; });
    frames(1);
    TrackEntry* counted = entry(*state);
    ASSERT_FALSE(counted->loop);
    run(0.25f);
    // Lifts the lock and forgets the count: the entry stays on the track, but its completion no
    // longer leads to the end state or the callback.
    ctrl->AllowNextPls();
    run(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(entry(*state), counted) << "the abandoned state is not started again, nor its end state";
    loop("walk");
    EXPECT_TRUE(entry(*state)->loop);
    // Walk's 1 s loop completes within this time, which would run the old callback if it were
    // still held.
    run(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(SkeletonController, CompletionsOfOtherTracksAndOfTheEmptyAnimationDoNotCount) {
    int calls = 0;
    ctrl->SetState("pick", 1, "idle", [&] { ++calls; });
    frames(1);
    ctrl->SetFace("blink");
    // Twelve frames after pick started: blink's 0.25 s are over, pick's 0.5 s are not. Pick's last
    // four frames fit the limit of eight below.
    run(0.375f);
    EXPECT_EQ(calls, 0) << "blink on track 2 completed at 0.25 s";
    EXPECT_TRUE(ctrl->waitingEnd);
    ASSERT_TRUE(runUntil([&] { return calls > 0; }, 0.25f));

    ctrl->SetState("pick", 1, "idle", [&] { ++calls; });
    frames(1);
    // Takes pick off the track before it has completed, so the count stays open and waitingEnd
    // remains set.
    state->setEmptyAnimation(0, 0);
    run(1);
    EXPECT_EQ(calls, 1) << "the empty animation's completion is not a play of pick";
    EXPECT_TRUE(ctrl->waitingEnd);
}

TEST_F(SkeletonController, AnEntryMixingOutDoesNotCountButTheLegacyTwinCountsIt) {
    EXPECT_NEAR(mixOutCallbackDelay(*ctrl), 0.5f, 1e-4f);
    auto& legacy = character<legacy_BaseAnimationControllerSkeleton_legacy>();
    frames(1);
    // One frame passes between the request and pick's start, so walk is then at 0.78125 s and
    // completes 0.21875 s later, which is 0.25 s less a frame.
    EXPECT_NEAR(mixOutCallbackDelay(legacy), 0.25f - Frame, 1e-4f) << "walk completing mixed out ends it";
}

TEST_F(SkeletonController, SetFacePlaysAnExistingFaceOnceAndEmptiesTrackTwoAfterIt) {
    ctrl->SetFace("grin");
    frames(1);
    EXPECT_EQ(entry(*state, 2), nullptr);
    EXPECT_EQ(log_->count("grin"), 0) << "a missing face is not asked of the runtime";

    ctrl->SetFace("face");
    EXPECT_EQ(playing(*state, 2), "face");
    EXPECT_FALSE(entry(*state, 2)->loop);
    // This is 61 frames, about 1.91 s, and the next run adds 6, to about 2.09 s; the face has to
    // end between the two.
    run(1.9f);
    EXPECT_EQ(playing(*state, 2), "face");
    run(0.2f);
    EXPECT_NE(playing(*state, 2), "face");
    EXPECT_EQ(playing(*state), "idle") << "track 0 plays on";

    ctrl->SetFace("face");
    frames(1);
    // Ends the face long before its own end, so two frames are enough to see it gone.
    ctrl->StopFace();
    frames(2);
    EXPECT_NE(playing(*state, 2), "face");
}

TEST_F(SkeletonController, FacingVisibilityAndLayers) {
    Skeleton& skel = *ctrl->skeleton()->skeleton();
    // Flipped behind the controller's back, so that a SetDir which writes to the skeleton can be
    // told from one that returns early.
    skel.setFlipX(true);
    ctrl->SetDir(Direction::Left);
    EXPECT_TRUE(skel.flipX()) << "the current direction changes nothing";
    ctrl->SetDir(Direction::Right);
    EXPECT_TRUE(skel.flipX());
    ctrl->SetDir(Direction::Left);
    EXPECT_FALSE(skel.flipX());

    std::vector<std::string> trace;
    ctrl->onVisChange.add([&](bool v) {
        trace.push_back(std::string(v ? "show" : "hide") + (ctrl->isVisible() ? " shown" : " hidden"));
    });
    // Each trace entry pairs the announced value with what isVisible() still says inside the
    // callback, hence the opposite words.
    ctrl->SetVisible(false);
    ctrl->SetVisible(true);
    EXPECT_THAT(trace, ElementsAre("hide shown", "show hidden")) << "the callback comes before the change";
    EXPECT_TRUE(ctrl->isVisible());

    // Two separate settings: SetLayer changes the renderer's sorting order, SetBehindPlayer the
    // layer of the object itself.
    ctrl->SetLayer(7);
    EXPECT_EQ(ctrl->skeleton()->renderer.sortingOrder, 7);
    ctrl->SetBehindPlayer(true);
    EXPECT_EQ(ctrl->armatureObject->layer(), 12);
    ctrl->SetBehindPlayer(false);
    EXPECT_EQ(ctrl->armatureObject->layer(), 11);

    ctrl->armatureObject = nullptr;
    // Returns before both the callback and the change, so the trace keeps its two entries and the
    // skeleton stays visible.
    ctrl->SetVisible(false);
    EXPECT_EQ(trace.size(), 2u) << "nothing without the skeleton's object";
    EXPECT_TRUE(ctrl->isVisible());
}

TEST_F(SkeletonController, OverrideCurrentStartsAtOnceAndLocksLoopingRequests) {
    int calls = 0;
    // With a count of -1 the state goes on without reaching its end state, and the lock stays on
    // until a counted request takes over.
    ctrl->OverrideCurrent("run", -1, "idle", [&] { ++calls; });
    EXPECT_EQ(playing(*state), "run") << "no wait for the next frame";
    ctrl->SetState("walk");
    run(0.5f);
    EXPECT_EQ(playing(*state), "run");
    ctrl->SetState("pick", 1, "idle", [&] { ++calls; });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    // Both callbacks raise the same counter, so 2 would mean that the replaced one had run as
    // well.
    EXPECT_EQ(calls, 1) << "the overridden state's callback was dropped";
    EXPECT_EQ(playing(*state), "idle");
}

// One case of carrying the loop time over to a lamp variant. It is kept when the controller drives
// the player, the two names are a state and its variant, and the old state is both current and
// still on track 0; the last four rows each break one of these.
struct LampRow {
    const char* name;
    bool controlsPlayer;
    const char* from;
    const char* between; // a looping request made after `from`, or null
    bool clear;          // track 0 cleared before the last request
    const char* to;
    bool keepsTime;
};

class LampTime : public animctl::AnimScene, public ::testing::WithParamInterface<LampRow> {};

TEST_P(LampTime, StartsTheLampVariantAtTheSamePointOfTheLoop) {
    const LampRow& row = GetParam();
    auto& ctrl = character<BaseAnimationControllerSkeleton>();
    ctrl.controlsPlayer = row.controlsPlayer;
    frames(1);
    SkeletonAnimation& skel = *ctrl.skeleton();
    AnimationState& state = *skel.state();
    ctrl.SetState(row.from);
    frames(1);
    run(0.25f);
    // Game time runs on, so the throttle still passes and the controller can switch. A new entry
    // keeps the time it was started with: 0.25 s if carried over, otherwise 0.
    skel.timeScale = 0; // holds every track time from here on
    ASSERT_FLOAT_EQ(state.current(0)->animationTime(), 0.25f);
    if (row.between) {
        // Makes "<None>" the current state while walk stays on the track, so there is a time to
        // carry but no matching current name.
        ctrl.SetState(row.between);
        run(0.25f);
    }
    // The opposite case: walk is still the current name, but no entry is left to take a time from.
    if (row.clear) ctrl.Clear();
    ctrl.SetState(row.to);
    ASSERT_TRUE(runUntil([&] { return playing(state) == row.to; }));
    EXPECT_FLOAT_EQ(state.current(0)->trackTime(), row.keepsTime ? 0.25f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LampTime,
    ::testing::Values(LampRow{"LightOn", true, "walk", nullptr, false, "walk_light", true},
                      LampRow{"LightOff", true, "walk_light", nullptr, false, "walk", true},
                      LampRow{"OtherAnimation", true, "walk", nullptr, false, "run", false},
                      LampRow{"NotThePlayer", false, "walk", nullptr, false, "walk_light", false},
                      LampRow{"CurrentIsNone", true, "walk", "<None>", false, "walk_light", false},
                      LampRow{"TrackZeroEmpty", true, "walk", nullptr, true, "walk_light", false}),
    [](const ::testing::TestParamInfo<LampRow>& info) { return std::string(info.param.name); });

TEST_F(SkeletonController, LegacyTwinHasNoVisibilityCallbackAndQueuesNoFaceEnd) {
    auto& legacy = character<legacy_BaseAnimationControllerSkeleton_legacy>();
    frames(1);
    AnimationState& st = *legacy.skeleton()->state();
    legacy.SetVisible(false);
    EXPECT_FALSE(legacy.isVisible());
    EXPECT_FALSE(legacy.skeleton()->renderer.enabled);
    legacy.SetFace("blink");
    // Four times blink's 0.25 s; with no end queued behind it, the entry stays on the track.
    run(1);
    EXPECT_EQ(playing(st, 2), "blink") << "the face holds its last pose";
    legacy.SetFace("grin");
    // This twin passes the name on without looking it up first, so the runtime logs it and leaves
    // the track as it was.
    EXPECT_EQ(log_->count("grin"), 1) << "the runtime refuses the unknown face";
    EXPECT_EQ(playing(st, 2), "blink");
}

// Scene files set the fields by name on either controller, and both list them in one order.
template <class C>
void expectFieldsFromData() {
    SCOPED_TRACE(C::staticType().name);
    std::vector<std::string> names;
    for (const auto& [declaring, field] : C::staticType().allFields()) names.push_back(field->name);
    // Order counts as well: a moved, added or absent field fails here.
    EXPECT_THAT(names, ElementsAre("controlsPlayer", "blendTime", "armatureObject", "skelAnim",
                                   "currentState", "currentDir", "nextState", "whenNextChange", "playTimes",
                                   "currentPlayTimes", "waitingEnd", "endState", "canChange"));
    // The type's registered name is put into the text, so one document serves both controllers.
    // The direction is given as a number, and 1 reads back as Right.
    const auto doc = nlohmann::json::parse(R"({"objects":[{"id":1,"name":"Boy","components":[{"type":")" +
                                           C::staticType().name +
                                           R"(","fields":{"controlsPlayer":true,"blendTime":0.5,
                                           "currentDir":1,"endState":"<None>","canChange":false}}]}]})");
    const data::LoadResult r = data::buildObjects(doc, "scenes/Test.json");
    ASSERT_TRUE(r.ok) << r.error;
    const C* c = r.roots.at(0)->getComponent<C>();
    // EXPECT instead of ASSERT, because an early return would skip destroying the roots below.
    EXPECT_NE(c, nullptr);
    if (c) {
        EXPECT_TRUE(c->controlsPlayer);
        EXPECT_EQ(c->blendTime, 0.5f);
        EXPECT_EQ(c->currentDir, Direction::Right);
        EXPECT_EQ(c->endState, "<None>");
        EXPECT_FALSE(c->canChange);
        EXPECT_EQ(c->currentState, "idle") << "fields data leaves alone keep their defaults";
    }
    World::destroyDetached(r.roots);
}

TEST_F(SkeletonController, BothControllersTakeTheSameFieldsFromData) {
    expectFieldsFromData<BaseAnimationControllerSkeleton>();
    expectFieldsFromData<legacy_BaseAnimationControllerSkeleton_legacy>();
}

} // namespace
