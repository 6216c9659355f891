/*
 * Checks AnimationState, which plays animations on numbered tracks, mixes from one to the next and
 * reports what happens through events. Each test sets or queues entries, advances time with
 * update() and then compares the tracks and the trace of event lines that SetUp attached. The
 * order of the lines is part of what is checked, so tests empty the trace with take() before the
 * step they look at. The times follow from the hero fixture: walk loops in 1 s, pick lasts 0.5 s,
 * face 2 s, and the default mix is 0.5 s. The last test goes on to apply the state to a skeleton
 * and reads the bones.
 */
#include "AnimTest.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::anim;
using animtest::Trace;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AnimationStateTest : public animtest::AnimTest {
protected:
    // The base set-up comes first because hero() needs a running AnimSystem. The trace is attached
    // before any animation is set, so it also sees the first start event.
    void SetUp() override {
        AnimTest::SetUp();
        state = std::make_unique<AnimationState>(hero());
        trace.attach(*state);
    }
    // Advances in steps of a quarter second, which floats add up exactly.
    void quarters(int n) {
        for (int i = 0; i < n; ++i) state->update(0.25f);
    }
    // Counts whole lines that are equal to `line` since the last take(), which empties the list.
    int count(const std::string& line) const {
        return static_cast<int>(std::count(trace.lines.begin(), trace.lines.end(), line));
    }

    std::unique_ptr<AnimationState> state;
    Trace trace;
};

TEST_F(AnimationStateTest, CompletesOncePerLoopAndOnceAtTheEndOfASinglePlay) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->trackIndex(), 0);
    EXPECT_FLOAT_EQ(walk->duration(), 1.0f);
    quarters(3);
    EXPECT_EQ(count("complete walk"), 0);
    quarters(1);
    EXPECT_EQ(count("complete walk"), 1) << "the first loop ends at 1 s";
    // Ten quarters in all make 2.5 s, so the loop ends at 1 s and 2 s have passed.
    quarters(6);
    EXPECT_EQ(count("complete walk"), 2);
    // The step from 2.5 s to 5.5 s passes the loop ends at 3, 4 and 5 s, which raises the count
    // from 2 to 5.
    state->update(3.0f);
    EXPECT_EQ(count("complete walk"), 5) << "one completion per loop passed, even within one step";

    TrackEntry* pick = state->setAnimation(1, "pick", false);
    state->update(0.25f);
    EXPECT_EQ(count("complete pick"), 0);
    state->update(0.25f);
    EXPECT_EQ(count("complete pick"), 1);
    // Two more seconds on a play of 0.5 s: it must neither complete again nor leave its track.
    quarters(8);
    EXPECT_EQ(count("complete pick"), 1);
    EXPECT_EQ(state->current(1), pick) << "a single play holds its last pose until replaced";
    EXPECT_TRUE(pick->isComplete());
}

TEST_F(AnimationStateTest, AnEntryMixingOutStillCompletesButRaisesNoNamedEvents) {
    state->setAnimation(0, "walk", true);
    // Leaves walk at 0.75 s, so that its loop end at 1 s falls into the first step of the mix.
    quarters(3);
    trace.take();
    TrackEntry* pick = state->setAnimation(0, "pick", false);
    EXPECT_FLOAT_EQ(pick->mixDuration, 0.5f) << "the data's default mix";
    ASSERT_NE(pick->mixingFrom(), nullptr);
    EXPECT_EQ(pick->mixingFrom()->animationName(), "walk");
    EXPECT_THAT(trace.take(), ElementsAre("interrupt walk", "start pick"));
    state->update(0.25f);
    EXPECT_THAT(trace.take(), ElementsAre("complete walk")) << "walk passes 1 s while mixing out";
    // Walk reaches 1.25 s and the mix its full 0.5 s. The old entry is still attached after this
    // step and goes in the next one.
    state->update(0.25f);
    EXPECT_THAT(trace.take(), ElementsAre("event grab 0 0 ", "complete pick"))
        << "walk's step at 1.25 s is not raised while it mixes out";
    state->update(0.25f);
    EXPECT_THAT(trace.take(), ElementsAre("end walk", "dispose walk")) << "the mix was shown complete first";
    EXPECT_EQ(pick->mixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, AMixOfZeroEndsTheOldEntryAtOnce) {
    state->setAnimation(0, "walk", true);
    state->update(0.25f);
    trace.take();
    TrackEntry* run = state->setAnimation(0, "run", true);
    EXPECT_FLOAT_EQ(run->mixDuration, 0.0f) << "the pair's mix";
    // Without a mix the old entry ends and is disposed of before the new one starts; with a mix,
    // those two lines come only after the mix.
    EXPECT_THAT(trace.take(), ElementsAre("interrupt walk", "end walk", "dispose walk", "start run"));
}

TEST_F(AnimationStateTest, AnEntryReplacedBeforeItWasAdvancedIsDroppedWithoutMixing) {
    state->setAnimation(0, "walk", true);
    state->update(0.25f);
    // No update follows, so pick never advances: it has shown nothing that could be mixed from,
    // while walk behind it has.
    state->setAnimation(0, "pick", false);
    trace.take();
    TrackEntry* face = state->setAnimation(0, "face", false);
    EXPECT_THAT(trace.take(), ElementsAre("interrupt pick", "end pick", "dispose pick", "start face"));
    ASSERT_NE(face->mixingFrom(), nullptr);
    EXPECT_EQ(face->mixingFrom()->animationName(), "walk") << "the new entry takes over the old one's mix";
}

TEST_F(AnimationStateTest, QueuedEntriesStartWhenThePreviousTrackTimeReachesTheirDelay) {
    state->setAnimation(0, "pick", false);
    // The delay counts pick's track time, which runs on after its 0.5 s of animation are over.
    // Five quarters give 1.25 s, still short of 1.5 s; the step of 0.5 s then reaches 1.75 s and
    // hands 0.25 s on to walk.
    TrackEntry* walk = state->addAnimation(0, "walk", true, 1.5f);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(state->current(0)->animationName(), "pick");
    EXPECT_EQ(state->current(0)->next(), walk);
    quarters(5);
    EXPECT_EQ(state->current(0)->animationName(), "pick");
    state->update(0.5f);
    EXPECT_EQ(state->current(0), walk);
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.25f) << "the time past the delay carries over";
    EXPECT_EQ(walk->mixingFrom()->animationName(), "pick");
}

TEST_F(AnimationStateTest, AQueuedEmptyAnimationClearsTheTrackAfterItsDelay) {
    TrackEntry* face = state->setAnimation(2, "face", false);
    // A mix of 0 and a delay of face's whole length: the track empties at the moment the play
    // ends.
    TrackEntry* empty = state->addEmptyAnimation(2, 0, face->duration());
    EXPECT_TRUE(empty->isEmptyAnimation());
    EXPECT_EQ(empty->animationName(), "<empty>");
    quarters(7);
    EXPECT_EQ(state->current(2), face);
    trace.take();
    quarters(1);
    EXPECT_EQ(state->current(2), nullptr) << "2 s after the face started, track 2 is empty";
    // All of this happens in the one step that reaches 2 s. With no length and no mix, the empty
    // entry starts, completes and is disposed of within it, so current(2) is already null.
    EXPECT_THAT(trace.take(),
                ElementsAre("complete face", "interrupt face", "end face", "dispose face", "start <empty>",
                            "complete <empty>", "end <empty>", "dispose <empty>"));
}

TEST_F(AnimationStateTest, EmptyAnimationWithAMixEndsTheTrackAfterTheMix) {
    state->setAnimation(2, "face", false);
    state->update(0.25f);
    TrackEntry* empty = state->setEmptyAnimation(2, 0.5f);
    EXPECT_EQ(state->current(2), empty);
    // The mix of 0.5 s takes two of these steps. The entry is removed only in the third, so there
    // is one update in which the finished mix can still be applied.
    state->update(0.25f);
    EXPECT_EQ(state->current(2), empty);
    state->update(0.25f);
    EXPECT_EQ(state->current(2), empty) << "the mix is shown complete once";
    state->update(0.25f);
    EXPECT_EQ(state->current(2), nullptr);
}

TEST_F(AnimationStateTest, AQueueWithoutDelayFollowsTheEndOfThePlayThrough) {
    state->setAnimation(0, "walk", true);
    quarters(5);
    // A delay of 0 asks the state to work it out. Walk stands at 1.25 s in a loop of 1 s, so its
    // current pass ends at 2 s; the pair's mix of 0 takes nothing off.
    TrackEntry* run = state->addAnimation(0, "run", false, 0);
    EXPECT_FLOAT_EQ(run->delay, 2.0f) << "the end of walk's second loop, less the mix of 0";
    quarters(2);
    EXPECT_EQ(state->current(0)->animationName(), "walk");
    quarters(1);
    EXPECT_EQ(state->current(0), run);
}

TEST_F(AnimationStateTest, TheFirstEntryOfATrackWaitsItsDelay) {
    // With nothing on track 3 to wait for, the entry becomes current at once but stands still
    // until its delay has passed. The steps add up to 0.75 s, and 0.5 s of delay leave 0.25 s of
    // track time.
    TrackEntry* wave = state->addAnimation(3, "wave", false, 0.5f);
    EXPECT_EQ(state->current(3), wave);
    state->update(0.25f);
    EXPECT_EQ(count("event begin 0 0 "), 0);
    state->update(0.5f);
    EXPECT_EQ(count("event begin 0 0 "), 1);
    EXPECT_FLOAT_EQ(wave->trackTime(), 0.25f);
}

TEST_F(AnimationStateTest, AnimationTimeWrapsForALoopAndHoldsForASinglePlay) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    TrackEntry* pick = state->setAnimation(1, "pick", false);
    // Nine quarters are 2.25 s: two whole loops of walk and 0.25 s into the third, while pick
    // stays at its end of 0.5 s.
    quarters(9);
    EXPECT_FLOAT_EQ(walk->trackTime(), 2.25f);
    EXPECT_FLOAT_EQ(walk->animationTime(), 0.25f);
    EXPECT_FLOAT_EQ(pick->animationTime(), 0.5f);
}

TEST_F(AnimationStateTest, AWrittenTrackTimeSkipsWhatLiesBetweenAndTimeScaleZeroFreezes) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    state->update(0);
    // Jumps over the event at 0.25 s. Only what the next update passes, from 0.5 s to 0.75 s, is
    // raised.
    walk->setTrackTime(0.5f);
    state->update(0.25f);
    EXPECT_THAT(trace.lines, ElementsAre("start walk", "event step 2 0 right"))
        << "the step at 0.25 s was skipped";
    // Brings walk to 1.5 s, which is 0.5 s into its second loop, so the mirrored point below is 1
    // - 0.5 = 0.5 s.
    quarters(3);
    trace.take();
    // Back to the mirrored point of the loop: going backwards raises nothing.
    walk->setTrackTime(walk->duration() - walk->animationTime());
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.5f);
    state->update(0);
    EXPECT_THAT(trace.take(), IsEmpty());

    // Due at a track time of 0.75 s, which walk, frozen at 0.5 s, does not reach however long the
    // update is.
    state->addAnimation(0, "run", true, 0.75f);
    walk->timeScale = 0;
    state->update(10.0f);
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.5f);
    EXPECT_EQ(state->current(0), walk) << "a frozen entry keeps its queue waiting";
    EXPECT_THAT(trace.take(), IsEmpty());

    walk->timeScale = 1;
    state->timeScale = 2;
    // The state's scale multiplies the entry's: 0.0625 s times 2 times 1 adds 0.125 s to the 0.5
    // s. All of these are sums of powers of two, so floats hold them exactly.
    state->update(0.0625f);
    EXPECT_FLOAT_EQ(walk->trackTime(), 0.625f);
}

TEST_F(AnimationStateTest, ALoopTooShortForItsTrackTimeStillUpdatesInBoundedWork) {
    // Past 2^53 loops of the track time the loop numbers stop stepping by one; each case reaches there.
    auto tiny = std::make_shared<SkeletonData>(*hero());
    for (const Animation& a : tiny->animations())
        if (a.name == "walk") const_cast<Animation&>(a).duration = 1e-30f; // a copy this test owns
    struct Case {
        const char* name;
        std::shared_ptr<const SkeletonData> data;
        float trackTime;
        float timeScale;
    };
    // With 2^53 at about 9e15, each case goes well past it: a step of 1/60 s over a loop of 1e-30
    // s, or a time scale of 1e30 on a loop of 1 s, is about 1.7e28 loops, and a track time of 1e17
    // s is 1e17 loops.
    const Case cases[] = {
        {"tiny duration", tiny, 0, 1},
        {"huge track time", hero(), 1e17f, 1},
        {"huge step", hero(), 0, 1e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationState s(c.data);
        int completes = 0;
        s.onComplete.add([&](TrackEntry&) { ++completes; });
        TrackEntry* walk = s.setAnimation(0, "walk", true);
        walk->setTrackTime(c.trackTime);
        walk->timeScale = c.timeScale;
        for (int frame = 0; frame < 3; ++frame) {
            // Reset for each frame because the limit applies to a single update, not to the three
            // together.
            completes = 0;
            s.update(1.0f / 60);
            EXPECT_LE(completes, 10001) << "the latest passes of one update, at most";
        }
        EXPECT_EQ(s.current(0), walk);
    }
}

TEST_F(AnimationStateTest, NamedEventsCarryTheirPayloadsInTimeOrderEntryHandlersFirst) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    std::vector<std::string> order;
    walk->onEvent.add([&](TrackEntry&, const EventData& e) { order.push_back("entry " + e.name); });
    state->onEvent.add([&](TrackEntry&, const EventData& e) { order.push_back("state " + e.name); });
    trace.take();
    // One step across the whole loop: both named events come out in order of time, and the
    // completion at 1 s follows them.
    state->update(1.0f);
    EXPECT_THAT(trace.take(), ElementsAre("event step 1 0.5 left", "event step 2 0 right", "complete walk"));
    EXPECT_THAT(order, ElementsAre("entry step", "state step", "entry step", "state step"));

    state->setAnimation(1, "wave", false);
    trace.take();
    state->update(0);
    EXPECT_THAT(trace.take(), ElementsAre("event begin 0 0 "))
        << "an event at the start fires on the first update";
    state->update(0.5f);
    // Walk goes on from 1 s to 2 s in these two steps. Both tracks complete in the second one, and
    // track 0 reports first.
    state->update(0.5f);
    EXPECT_THAT(trace.take(), ElementsAre("event step 1 0.5 left", "event step 2 0 right", "complete walk",
                                          "event finish 0 0 ", "complete wave"))
        << "tracks raise their events in index order";
}

TEST_F(AnimationStateTest, HandlersMayRemoveThemselvesAndChangeTracks) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    int once = 0, always = 0, entryOnce = 0;
    // Declared apart from the add() call because the handler captures it by reference: it has to
    // exist before the handler does, and holds its value by the time the handler first runs.
    EventToken token;
    token = state->onComplete.add([&](TrackEntry&) {
        ++once;
        state->onComplete.remove(token);
    });
    state->onComplete.add([&](TrackEntry&) { ++always; });
    EventToken entryToken;
    entryToken = walk->onComplete.add([&](TrackEntry& e) {
        ++entryOnce;
        e.onComplete.remove(entryToken);
    });
    // Twelve quarters are three loops. The handlers that remove themselves run once, and the one
    // added after them must still be called in the pass in which its neighbour goes.
    quarters(12);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(entryOnce, 1);
    EXPECT_EQ(always, 3);

    // A completion handler that starts the next animation on the same track, as controllers do.
    state->setAnimation(0, "pick", false)->onComplete.add([&](TrackEntry&) {
        state->setAnimation(0, "run", true);
    });
    quarters(1);
    trace.take();
    // Reaches pick's end at 0.5 s, so the handler calls setAnimation while update() is still
    // running. The lines it causes come after the completion that triggered it.
    state->update(0.25f);
    ASSERT_NE(state->current(0), nullptr);
    EXPECT_EQ(state->current(0)->animationName(), "run");
    EXPECT_THAT(trace.take(), ElementsAre("event grab 0 0 ", "complete pick", "interrupt pick", "start run"));
}

TEST_F(AnimationStateTest, ClearingEndsTheTrackAndDropsItsQueue) {
    state->setAnimation(0, "walk", true);
    state->addAnimation(0, "run", true, 5);
    state->setAnimation(1, "face", false);
    state->update(0.25f);
    trace.take();
    state->clearTrack(0);
    EXPECT_EQ(state->current(0), nullptr);
    // The queued run never started, so it is only disposed of, without an interrupt or end; walk,
    // which was playing, gets both an end and a dispose.
    EXPECT_THAT(trace.take(), ElementsAre("dispose run", "end walk", "dispose walk"));
    state->clearTracks();
    EXPECT_THAT(state->tracks(), IsEmpty());
}

TEST_F(AnimationStateTest, UnknownNamesAreRefusedWithOneWarningAndChangeNothing) {
    TrackEntry* walk = state->setAnimation(0, "walk", true);
    EXPECT_EQ(state->setAnimation(0, "moonwalk", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "moonwalk", true, 1), nullptr);
    // Two refused calls, one line each: setting and adding both report the name, and neither
    // remembers that it was reported before.
    EXPECT_EQ(warnings("no animation 'moonwalk'"), 2);
    EXPECT_EQ(state->current(0), walk);
    EXPECT_EQ(walk->next(), nullptr);
}

TEST_F(AnimationStateTest, ApplyBlendsAMixAndLayersTracks) {
    Skeleton skeleton(hero());
    Bone* hip = skeleton.findBone("hip");
    Bone* arm = skeleton.findBone("arm");
    state->setAnimation(0, "walk", true);
    state->update(0.5f);
    state->apply(skeleton);
    EXPECT_FLOAT_EQ(hip->x, 4.0f);
    state->setAnimation(0, "pick", false);
    // A quarter second is half of the 0.5 s mix, and it moves walk on from 0.5 s to 0.75 s at the
    // same time.
    state->update(0.25f);
    state->apply(skeleton);
    // walk at 0.75 s puts hip at x 2; pick drives nothing, so halfway through the mix hip is halfway home.
    EXPECT_FLOAT_EQ(hip->x, 1.0f);
    // The mix is now complete, so walk no longer counts and hip is back at its setup position of
    // 0.
    state->update(0.25f);
    state->apply(skeleton);
    EXPECT_FLOAT_EQ(hip->x, 0.0f);

    // Track 1 is applied over track 0, and alpha sets how far it pulls a bone from what lies
    // below. For scaleX that is from 2 towards 2 times 1.5 = 3, so half the way gives 2.5.
    state->setAnimation(1, "wave", false)->alpha = 0.5f;
    state->update(0.5f);
    state->apply(skeleton);
    EXPECT_NEAR(arm->rotation, 22.5f, 1e-4f) << "half of wave's 45 degrees over the setup";
    EXPECT_NEAR(arm->scaleX, 2.5f, 1e-4f) << "setup 2, wave scales by 1.5, at half weight";
}

} // namespace
