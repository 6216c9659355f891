/*
 * Checks the armature controller and the follower that makes one skeleton copy another. Armature
 * tests send state requests to the controller, step frames and read what its player last started.
 * Follower tests drive a source character through its own controller and compare a second skeleton
 * with it: visibility arrives at once through the controller's callback, while flip and skin are
 * compared after a frame. A follower's links to controller, source and target are set before the
 * first frame runs.
 */
#include "AnimTestScene.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Animation/BaseAnimationController.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Animation/SkeletonFollower.h"

#include <gmock/gmock.h>

#include <vector>

using namespace engine;
using namespace engine::anim;
using namespace Veskal;
using ::testing::ElementsAre;

namespace {

class ArmatureController : public animctl::AnimScene {
protected:
    void SetUp() override {
        AnimScene::SetUp();
        GameObject& root = GameObject::create("Crate");
        GameObject& child = GameObject::create("Armature");
        child.transform().setParent(&root.transform());
        arm = &child.addComponent<ArmatureAnimation>();
        arm->initialize("crate");
        ctrl = &root.addComponent<BaseAnimationController>();
        frames(1);
        // A failed assertion here makes gtest skip the test body, so the tests use player()
        // without a check.
        ASSERT_NE(ctrl->player(), nullptr);
    }
    std::string last() const {
        ArmatureAnimationState* s = ctrl->player()->lastAnimationState();
        return s ? s->name() : std::string();
    }

    ArmatureAnimation* arm = nullptr;
    BaseAnimationController* ctrl = nullptr;
};

TEST_F(ArmatureController, LoopingRequestsFadeInOverBlendTimeAndAreThrottled) {
    ctrl->SetState("wave");
    frames(1);
    EXPECT_EQ(last(), "wave");
    EXPECT_TRUE(ctrl->player()->lastAnimationState()->isFadingIn());
    EXPECT_TRUE(ctrl->nextState.empty());
    ctrl->SetState("idle");
    // Six frames of 1/32 s still show wave; idle must follow within the next two, 0.25 s after
    // wave at the latest.
    run(0.1875f);
    EXPECT_EQ(last(), "wave");
    ASSERT_TRUE(runUntil([&] { return last() == "idle"; }, 0.0625f));
}

TEST_F(ArmatureController, CallbackRunsAfterTheResetAndTheEndStateFadesInOnce) {
    int calls = 0;
    // The pointer tells a second fade-in of idle from the first, which a name could not.
    ArmatureAnimationState* endShown = nullptr;
    ctrl->SetState("jump", 1, "idle", [&] {
        ++calls;
        endShown = ctrl->player()->lastAnimationState();
    });
    frames(1);
    EXPECT_EQ(last(), "jump");
    ctrl->SetDir(Direction::Right);
    EXPECT_FALSE(arm->flipX) << "the facing waits for the end of a counted state";
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    ASSERT_NE(endShown, nullptr);
    EXPECT_EQ(endShown->name(), "idle") << "the end state is shown before the callback";
    run(1);
    EXPECT_EQ(ctrl->player()->lastAnimationState(), endShown) << "and not faded in a second time";
    ctrl->SetState("idle");
    run(0.5f);
    EXPECT_EQ(ctrl->player()->lastAnimationState(), endShown)
        << "a request for the shown end state changes nothing";

    // The callback makes a looping request itself, which is taken because the counted state's lock
    // is already off.
    ctrl->SetState("jump", 1, "idle", [&] { ctrl->SetState("wave"); });
    ASSERT_TRUE(runUntil([&] { return last() == "wave"; }));
    EXPECT_TRUE(ctrl->canChange);
    ctrl->SetDir(Direction::Right);
    EXPECT_TRUE(arm->flipX);
}

TEST_F(ArmatureController, SetVisibleActivatesTheFirstChild) {
    // Visibility here is the child object's active flag, where the follower tests below look at
    // the renderer's.
    ctrl->SetVisible(false);
    EXPECT_FALSE(arm->gameObject().activeSelf());
    ctrl->SetVisible(true);
    EXPECT_TRUE(arm->gameObject().activeSelf());
}

class Follower : public animctl::AnimScene {
protected:
    void SetUp() override {
        AnimScene::SetUp();
        ctrl = &character<BaseAnimationControllerSkeleton>();
    }
    SkeletonFollower& follower(const std::string& data) {
        GameObject& root = GameObject::create("Back");
        SkeletonAnimation& target = skeletonChild(root, data);
        auto& f = root.addComponent<SkeletonFollower>();
        f.skeletonAnim = ctrl;
        f._source = ctrl->skeleton();
        f._target = &target;
        return f;
    }
    Skeleton& source() const { return *ctrl->skeleton()->skeleton(); }

    BaseAnimationControllerSkeleton* ctrl = nullptr;
};

TEST_F(Follower, TargetSharesTheBonesAndCopiesFlipVisibilityAndSkin) {
    SkeletonFollower& f = follower("boy_twin");
    std::vector<bool> raised;
    f.onVisChange.add([&](bool v) { raised.push_back(v); });
    frames(1);
    Skeleton& target = *f._target->skeleton();
    // Pointers are compared: the target holds the source's own bones, not equal copies.
    for (std::size_t i = 0; i < source().bones().size(); ++i)
        EXPECT_EQ(target.bones()[i], source().bones()[i]);

    ctrl->SetDir(Direction::Right);
    ctrl->SetVisible(false);
    EXPECT_FALSE(f._target->renderer.enabled) << "hidden at once through the callback";
    source().setSkin("Black");
    frames(1);
    EXPECT_TRUE(target.flipX());
    EXPECT_EQ(target.skinName(), "Black");
    f._target->renderer.enabled = true;
    frames(1);
    EXPECT_FALSE(f._target->renderer.enabled) << "the per-frame check puts the source's flag back";
    // One false came from SetVisible, the other from the per-frame check; setting the flag by hand
    // raised none.
    EXPECT_THAT(raised, ElementsAre(false, false));

    source().setSkin("Red");
    // The source keeps the skin Red over these 16 frames, so a single log line means the failed
    // name is remembered.
    run(0.5f);
    EXPECT_EQ(target.skinName(), "Black");
    EXPECT_EQ(log_->count("no skin 'Red'"), 1) << "a skin the target lacks is asked for once";
}

TEST_F(Follower, ADestroyedFollowerIsSkipped) {
    SkeletonFollower& gone = follower("boy_twin");
    SkeletonFollower& kept = follower("boy_twin");
    frames(1);
    // Taken before the follower goes: destroying the component leaves its target in place, and the
    // renderer's flag then shows that the callback no longer reaches it.
    SkeletonAnimation* goneTarget = gone._target.get();
    destroyImmediate(gone);
    ctrl->SetVisible(false);
    EXPECT_FALSE(kept._target->renderer.enabled);
    EXPECT_TRUE(goneTarget->renderer.enabled);
}

TEST_F(Follower, DifferentBoneListsFollowTheCommonPartWithOneWarning) {
    SkeletonFollower& f = follower("boy_short");
    frames(1);
    ctrl->SetState("walk");
    // Nine frames: one starts walk, and eight, 0.25 s, move the hip past 1.
    run(0.25f + animctl::Frame);
    Skeleton& target = *f._target->skeleton();
    ASSERT_EQ(target.bones().size(), 2u);
    EXPECT_GT(source().findBone("hip")->x, 1.0f);
    EXPECT_FLOAT_EQ(target.bones()[1]->x, source().findBone("hip")->x);
    EXPECT_FLOAT_EQ(target.bones()[1]->worldPosition().x, source().findBone("hip")->worldPosition().x);
    run(0.5f);
    EXPECT_EQ(log_->count("[SkeletonFollower]"), 1);
    EXPECT_EQ(log_->count("[Skeleton]"), 0);
}

} // namespace
