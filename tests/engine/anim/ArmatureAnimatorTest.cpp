/*
 * Covers two kinds of playback: armature animations, which fade in and out by layer and group, and
 * the Animator's state machine, driven by parameters, exit times and play(). The armature tests
 * step a player directly for exact times and go through the component to see the effect of the
 * time scale. The animator tests share the door controller, and EnterLog on the same object
 * records the order in which states are entered.
 */
#include "AnimTest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::anim;
using ::testing::ElementsAre;

namespace {

// Sits on the animator's object and receives its state callbacks. Entries are appended, so a state
// entered twice shows up twice and the tests can check order as well as presence.
struct EnterLog : Component, AnimatorStateListener {
    ENGINE_COMPONENT(EnterLog, Component)
    std::vector<std::string> entered;
    void onAnimatorStateEnter(Animator&, const std::string& state) override { entered.push_back(state); }
};
ENGINE_REGISTER(EnterLog)

class ArmatureTest : public animtest::AnimTest {};

TEST_F(ArmatureTest, TheCompletedFlagFollowsThePlayCount) {
    GameObject& g = GameObject::create("Box");
    auto& arm = g.addComponent<ArmatureAnimation>();
    ASSERT_TRUE(arm.initialize("box"));
    ArmaturePlayer& player = *arm.player();
    ASSERT_NE(player.lastAnimationState(), nullptr);
    EXPECT_EQ(player.lastAnimationState()->name(), "idle") << "the data's default animation";

    struct Case {
        int playTimes;
        float completesAfter; // seconds; 0: never
    };
    // One play of spin lasts 0.25 s. A count of -1 takes the data's own count, 3, so it completes
    // at 0.75 s; a count of 0 makes 2 / 0.25 = 8 plays before the loop gives up. Steps of 0.125 s
    // are exact in binary, so t adds up without error. The flag must also be cleared by fadeIn(),
    // or the second case would stop at t = 0.
    for (const Case c : {Case{-1, 0.75f}, Case{1, 0.25f}, Case{0, 0}}) {
        ArmatureAnimationState* spin = player.fadeIn("spin", -1, c.playTimes);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(player.lastAnimationState(), spin);
        float t = 0;
        while (t < 2 && !player.isCompleted()) {
            player.advance(0.125f);
            t += 0.125f;
        }
        if (c.completesAfter > 0) {
            EXPECT_FLOAT_EQ(t, c.completesAfter) << "play count " << c.playTimes;
            EXPECT_TRUE(spin->isCompleted());
            EXPECT_EQ(spin->currentPlayTimes(), c.playTimes < 0 ? 3 : c.playTimes);
        } else {
            EXPECT_FALSE(spin->isCompleted()) << "a play count of 0 loops";
            EXPECT_EQ(spin->currentPlayTimes(), 8);
        }
    }
    EXPECT_EQ(player.fadeIn("dance"), nullptr);
    EXPECT_EQ(warnings("no animation 'dance'"), 1);
    // A refused name leaves the playing animation as it was.
    EXPECT_EQ(player.lastAnimationState()->name(), "spin");
}

TEST_F(ArmatureTest, FadingInFadesOutTheSameLayerAndGroup) {
    ArmaturePlayer player(AnimSystem::current()->armature("box"));
    ArmatureAnimationState* idle = player.fadeIn("idle", 0);
    ArmatureAnimationState* other = player.fadeIn("spin", 0, 0, 1, "upper");
    // The values after the name are fade time, play count, layer and group. No fade time is given,
    // so the data's default applies, and the weight starts at 0 and reaches 0.5 halfway.
    ArmatureAnimationState* jump = player.fadeIn("jump");
    EXPECT_FLOAT_EQ(jump->weight(), 0);
    EXPECT_TRUE(idle->isFadingOut());
    EXPECT_FALSE(other->isFadingOut()) << "another layer and group";
    player.advance(0.125f);
    EXPECT_FLOAT_EQ(jump->weight(), 0.5f) << "the data's default fade of 0.25 s";
    EXPECT_TRUE(jump->isFadingIn());
    EXPECT_FLOAT_EQ(idle->weight(), 0.5f);
    player.advance(0.125f);
    EXPECT_THAT(player.states(), ElementsAre(other, jump)) << "a faded-out animation is removed";
    // The All mode reaches across layers and groups, so other on layer 1 goes too. With a fade
    // time of 0, a step of zero is enough to remove what was faded out.
    player.fadeIn("idle", 0, -1, 0, "", ArmatureFadeOutMode::All);
    player.advance(0);
    EXPECT_EQ(player.states().size(), 1u);
}

TEST_F(ArmatureTest, TheComponentAdvancesWithScaledTimeAndKeepsItsFlip) {
    const TypeInfo* type = TypeRegistry::find("ArmatureAnimation");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->findField("flipX"), nullptr);
    GameObject& g = GameObject::create("Box");
    auto& arm = g.addComponent<ArmatureAnimation>();
    arm.animationName = "jump";
    arm.flipX = true;
    ASSERT_TRUE(arm.initialize("box"));
    engine().step();
    Time::setTimeScale(0);
    // A full second of frames, more than the 60 frames that finish the jump below, so an advance
    // by unscaled time would show here.
    frames(90);
    EXPECT_FALSE(arm.player()->isCompleted());
    Time::setTimeScale(1);
    frames(60);
    EXPECT_TRUE(arm.player()->isCompleted());
    EXPECT_TRUE(arm.flipX);
}

class AnimatorTest : public animtest::AnimTest {
protected:
    // The log is added before the animator so that it is there for the first state entry. EXPECT
    // is used because GoogleTest's ASSERT macros need a function that returns void.
    Animator& make() {
        GameObject& g = GameObject::create("Door");
        log = &g.addComponent<EnterLog>();
        Animator& a = g.addComponent<Animator>();
        EXPECT_TRUE(a.initialize("door"));
        return a;
    }
    EnterLog* log = nullptr;
};

TEST_F(AnimatorTest, ATriggerMovesTheMachineAndIsUsedUp) {
    Animator& a = make();
    EXPECT_EQ(a.currentStateName(), "closed");
    EXPECT_TRUE(a.getBool("locked"));
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.5f);
    engine().step();
    EXPECT_THAT(log->entered, ElementsAre("closed")) << "the default state is entered at start";
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "closed");
    a.setTrigger("open");
    a.resetTrigger("open");
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "closed") << "a reset trigger does nothing";
    a.setTrigger("open");
    a.advance(0.1f);
    EXPECT_TRUE(a.isInState("opening"));
    // The step that takes the transition does not count toward the new state, whose time starts at
    // 0.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    a.play("closed");
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "closed") << "the trigger was used by the transition";
}

TEST_F(AnimatorTest, ExitTimeAndAnyStateTransitions) {
    Animator& a = make();
    engine().step();
    ASSERT_TRUE(a.play("opening"));
    a.advance(0.25f);
    EXPECT_EQ(a.currentStateName(), "opening");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0.5f);
    a.advance(0.25f);
    EXPECT_EQ(a.currentStateName(), "open") << "exit time 1 reached";
    a.setInteger("hits", 3);
    a.advance(0.1f);
    // The condition on hits still holds in this second step, so re-entering broken would add a
    // second entry to the log.
    a.advance(0.1f);
    EXPECT_EQ(a.currentStateName(), "broken");
    EXPECT_THAT(log->entered, ElementsAre("closed", "opening", "open", "broken"))
        << "an any-state transition does not re-enter its own target";
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZero) {
    Animator& a = make();
    a.speed = 2;
    engine().step();
    a.play("opening");
    Time::setTimeScale(0);
    frames(15);
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0) << "normal mode stops with the time scale";
    a.updateMode = AnimatorUpdateMode::UnscaledTime;
    // At speed 2 a frame adds 2/90 s. After 14 frames that is 0.311 s, short of the 0.5 s state;
    // 10 more make 0.533 s, past its end. The 15 frames at time scale 0 must have added nothing.
    frames(14);
    EXPECT_EQ(a.currentStateName(), "opening");
    frames(10);
    EXPECT_EQ(a.currentStateName(), "open") << "0.5 s at speed 2 is 22.5 frames of 1/90 s";
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreRefused) {
    Animator& a = make();
    a.setBool("missing", true);
    EXPECT_EQ(warnings("no parameter 'missing'"), 1);
    // hits is an integer parameter. The refused write leaves it at 0 instead of converting the
    // value.
    a.setFloat("hits", 4);
    EXPECT_EQ(warnings("parameter 'hits' is not a float"), 1);
    EXPECT_EQ(a.getInteger("hits"), 0);
    EXPECT_FALSE(a.play("ajar"));
    EXPECT_EQ(warnings("no state 'ajar'"), 1);
    EXPECT_EQ(a.currentStateName(), "closed");
    EXPECT_TRUE(a.hasParameter("open"));
    EXPECT_FALSE(a.hasParameter("close"));
}

} // namespace
