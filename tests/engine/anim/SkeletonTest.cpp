/*
 * Tests the skeleton in two layers: a bare Skeleton, whose bones, slots, skins and flip are
 * changed by hand, and the SkeletonAnimation component, which animates one over time. In the first
 * layer, edits to local values show in world positions after updateWorldTransform(). In the
 * second, advance() applies the animation, runs the local pose hooks, computes the world pose and
 * then runs the world hooks. The hero fixture data supplies the expected positions.
 */
#include "AnimTest.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::anim;

namespace {

class SkeletonTest : public animtest::AnimTest {
protected:
    static void expectNear(Vector2 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
};

TEST_F(SkeletonTest, StartsInTheSetupPoseWithWorldPosesThroughTheHierarchy) {
    Skeleton s(hero());
    ASSERT_EQ(s.bones().size(), 5u);
    expectNear(s.findBone("hip")->worldPosition(), {0, 10});
    // torso is turned a quarter, so arm's x offset points up and its x scale stretches that way.
    expectNear(s.findBone("arm")->worldPosition(), {0, 18});
    EXPECT_NEAR(s.findBone("arm")->worldRotation(), 90.0f, 1e-3f);
    expectNear(s.findBone("arm")->localToWorld({1, 0}), {0, 20});
    expectNear(s.findBone("torso")->worldToLocal({0, 18}), {3, 0});
    EXPECT_EQ(s.findBone("tail"), nullptr);
    EXPECT_EQ(warnings("no bone 'tail'"), 1);
}

TEST_F(SkeletonTest, FlipMirrorsTheWorldPoseHorizontally) {
    Skeleton s(hero());
    s.findBone("hip")->x = 4;
    // Writing a bone's local x does not move its children in the world until this call.
    s.updateWorldTransform();
    expectNear(s.findBone("arm")->worldPosition(), {4, 18});
    s.setFlipX(true);
    // The second call must change nothing: the flag is set, not toggled, and scaleX stays at -1
    // instead of turning back to 1.
    s.setFlipX(true);
    EXPECT_TRUE(s.flipX());
    EXPECT_FLOAT_EQ(s.scaleX, -1.0f);
    s.updateWorldTransform();
    expectNear(s.findBone("arm")->worldPosition(), {-4, 18});
    s.setFlipX(false);
    EXPECT_FLOAT_EQ(s.scaleX, 1.0f);
}

TEST_F(SkeletonTest, SkinsSetTheAttachmentsTheyNameAndRefuseUnknownNames) {
    Skeleton s(hero());
    auto attachments = [&] {
        return std::vector<std::string>{s.slots()[0].attachment, s.slots()[1].attachment};
    };
    EXPECT_EQ(s.skinName(), "");
    EXPECT_THAT(attachments(), ::testing::ElementsAre("body", ""));
    EXPECT_TRUE(s.setSkin("Black"));
    EXPECT_THAT(attachments(), ::testing::ElementsAre("body_black", "hat_black"));
    // Red names no hat, so hat_black from the skin before must not be left behind.
    EXPECT_TRUE(s.setSkin("Red"));
    EXPECT_THAT(attachments(), ::testing::ElementsAre("body_red", ""))
        << "a slot the skin leaves out shows its setup";
    EXPECT_FALSE(s.setSkin("Blue"));
    EXPECT_EQ(warnings("no skin 'Blue'"), 1);
    EXPECT_EQ(s.skinName(), "Red");
    EXPECT_THAT(attachments(), ::testing::ElementsAre("body_red", ""));
}

TEST_F(SkeletonTest, SetupPoseRestoresBonesAndSlots) {
    Skeleton s(hero());
    s.setSkin("Black");
    Bone* arm = s.findBone("arm");
    arm->x = 9;
    arm->rotation = 45;
    arm->scaleY = 3;
    s.findSlot("hat")->attachment = "other";
    // The skin survives the reset. The hat therefore returns to hat_black, not to the empty
    // attachment it has in the setup without a skin.
    s.setToSetupPose();
    EXPECT_FLOAT_EQ(arm->x, 3);
    EXPECT_FLOAT_EQ(arm->rotation, 0);
    EXPECT_FLOAT_EQ(arm->scaleX, 2);
    EXPECT_FLOAT_EQ(arm->scaleY, 1);
    EXPECT_EQ(s.findSlot("hat")->attachment, "hat_black") << "slots return to the current skin's attachments";
}

TEST_F(SkeletonTest, ABoneWrittenInTheLocalPoseHookShowsInTheWorldPose) {
    GameObject& g = GameObject::create("Soldier");
    auto& anim = g.addComponent<SkeletonAnimation>();
    anim.animationName = "walk";
    ASSERT_TRUE(anim.initialize("hero"));
    Skeleton& s = *anim.skeleton();
    Bone* aim = s.findBone("aim");
    int hooks = 0;
    // Runs after walk has written the local pose and before world poses are computed, so the
    // written position overrides the animation for this update. The hook is added after
    // initialize(), which keeps the count at one for the single advance.
    s.afterLocalPose.add([&](Skeleton& sk) {
        ++hooks;
        sk.setBonePositionSkeletonSpace(*aim, {-10, 30});
    });
    bool sawWorld = false;
    s.afterWorldPose.add([&](Skeleton&) { sawWorld = aim->worldPosition().y > 29; });
    anim.advance(0.25f);
    EXPECT_EQ(hooks, 1);
    EXPECT_TRUE(sawWorld) << "the world hook sees the hooked pose";
    // Even though walk moved its parents in this update.
    expectNear(aim->worldPosition(), {-10, 30});
    // The target stays at x = -10 under the flip. Were the position taken before the flip, the
    // bone would end up at 10.
    s.setFlipX(true);
    anim.advance(0.25f);
    // Skeleton space includes the flip.
    expectNear(aim->worldPosition(), {-10, 30});
}

TEST_F(SkeletonTest, AFollowerSharesTheSourceBonesIndexForIndex) {
    auto twinData = AnimSystem::current()->skeleton("twin");
    ASSERT_NE(twinData, nullptr);
    auto source = std::make_unique<Skeleton>(hero());
    Skeleton follower(twinData);
    ASSERT_TRUE(follower.shareBonesOf(*source));
    // Compares the bones by identity, not by value. With the same bones in both skeletons, one
    // world update on the source moves the follower as well.
    for (std::size_t i = 0; i < source->bones().size(); ++i)
        EXPECT_EQ(follower.bones()[i], source->bones()[i]);
    source->findBone("hip")->x = 2;
    source->updateWorldTransform();
    expectNear(follower.bones()[3]->worldPosition(), {2, 18});
    source.reset();
    EXPECT_FLOAT_EQ(follower.bones()[1]->x, 2) << "the follower keeps shared bones alive";

    // A single bone cannot match the hero's list, so sharing is refused with a warning.
    auto other = SkeletonData::fromJson(nlohmann::json::parse(R"({"bones":[{"name":"root"}]})"), "inline");
    Skeleton lone(other);
    EXPECT_FALSE(lone.shareBonesOf(follower));
    EXPECT_EQ(warnings("different bone lists"), 1);
}

TEST_F(SkeletonTest, TheComponentAdvancesByTheScaledStepTimesItsOwnTimeScale) {
    GameObject& g = GameObject::create("Hero");
    auto& anim = g.addComponent<SkeletonAnimation>();
    anim.animationName = "walk";
    anim.initialSkin = "Red";
    anim.initialFlipX = true;
    anim.timeScale = 0.5f;
    ASSERT_TRUE(anim.initialize("hero"));
    EXPECT_EQ(anim.skeleton()->skinName(), "Red");
    EXPECT_TRUE(anim.skeleton()->flipX());
    EXPECT_TRUE(anim.renderer.enabled);
    TrackEntry* walk = anim.state()->current(0);
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->loop);
    engine().step(); // the first frame starts the component
    const float before = walk->trackTime();
    Time::setTimeScale(2);
    frames(30);
    // deltaTime() already holds the global scale of 2, so a frame of 1/90 s adds 2/90 * 0.5 s to
    // the track, and 30 frames add a third of a second. Measuring from before leaves out the
    // starting step.
    EXPECT_NEAR(walk->trackTime() - before, 30 * Time::deltaTime() * 0.5f, 1e-4f);
    Time::setTimeScale(0);
    const float frozen = walk->trackTime();
    frames(10);
    EXPECT_FLOAT_EQ(walk->trackTime(), frozen);
}

TEST_F(SkeletonTest, ComponentFieldsComeFromData) {
    const TypeInfo* type = TypeRegistry::find("SkeletonAnimation");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& f : type->fields) names.push_back(f.name);
    EXPECT_THAT(names, ::testing::ElementsAre("skeletonName", "animationName", "loop", "timeScale",
                                              "initialSkin", "initialFlipX", "renderer"));
    GameObject& g = GameObject::create("Broken");
    auto& anim = g.addComponent<SkeletonAnimation>();
    EXPECT_FALSE(anim.initialize("badparent"));
    EXPECT_FALSE(anim.valid());
    // After a failed initialize() the component stays on its object, so both a direct advance and
    // an engine frame must get through without a skeleton. Reaching the end is the check.
    anim.advance(1.0f);
    engine().step();
}

} // namespace
