/*
 * Checks that a BoneFollower sits on its bone in world space, under turned, scaled and mirrored
 * parents and with the angle and flip options on or off. Poses are compared by mapping points to
 * the world, so the check does not depend on how the follower sets its local values. makeHero()
 * and makeFollower() build the pair, Mover shifts the hero late in the frame, and the comparison
 * is made after the engine step. Further tests cover placement outside the frame loop, an unknown
 * bone and a destroyed skeleton.
 */
#include "AnimTest.h"

#include "engine/anim/BoneFollower.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace engine::anim;

namespace bonetest {

// Moves and turns its object in late update, before the followers' late update.
class Mover : public Component {
    ENGINE_COMPONENT(Mover, Component)

    void lateUpdate() override {
        transform().translate({0.5f, -0.25f, 0}, true);
        transform().rotate(1);
    }
};

ENGINE_REGISTER(Mover)

} // namespace bonetest

namespace {

// Where a frame is in the world, measured by mapping its origin and unit axes forward.
struct Pose {
    Vector2 origin;
    float angle = 0; // of the x axis, degrees
    bool mirrored = false;
};

// The sign of the cross product of the mapped axes gives the handedness. A quarter turn maps x to
// (0, 1) and y to (-1, 0): 0 * 0 - 1 * -1 = 1, not mirrored. A horizontal flip maps x to (-1, 0)
// and leaves y: -1 * 1 - 0 = -1, mirrored, with an angle of 180 degrees.
Pose measure(Vector3 origin, Vector3 xEnd, Vector3 yEnd) {
    const Vector3 x = xEnd - origin, y = yEnd - origin;
    return {{origin.x, origin.y}, std::atan2(x.y, x.x) * math::Rad2Deg, x.x * y.y - x.y * y.x < 0};
}

Pose poseOf(const Transform& t) {
    return measure(t.transformPoint({0, 0, 0}), t.transformPoint({1, 0, 0}), t.transformPoint({0, 1, 0}));
}

// A bone's localToWorld() ends in the skeleton's space, so the object's transform has to be
// applied on top. The name must exist in the data, since the index found is used unchecked.
Pose poseOf(const SkeletonAnimation& anim, const std::string& boneName) {
    const Bone& b = *anim.skeleton()->bones()[anim.skeleton()->data().findBone(boneName)];
    auto world = [&](Vector2 local) {
        const Vector2 p = b.localToWorld(local);
        return anim.transform().transformPoint({p.x, p.y, 0});
    };
    return measure(world({0, 0}), world({1, 0}), world({0, 1}));
}

// Takes the short way round the circle: 359 and 1 differ by 358, whose remainder by 360 is -2, so
// the result is 2.
float angleBetween(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

class BoneFollowerTest : public animtest::AnimTest {
protected:
    // A hero skeleton playing `animation` on an object at (100, 50) turned 20 degrees.
    SkeletonAnimation& makeHero(const std::string& animation) {
        GameObject& g = GameObject::create("Hero");
        g.transform().setPosition({100, 50, 0});
        g.transform().setEulerZ(20);
        auto& anim = g.addComponent<SkeletonAnimation>();
        anim.animationName = animation;
        EXPECT_TRUE(anim.initialize("hero"));
        return anim;
    }
    // The position, depth and angle are deliberately unlike the bone's, so values that must be
    // kept can be told from values that must be followed. They are set after the parent and are
    // local to it.
    BoneFollower& makeFollower(SkeletonAnimation& anim, const std::string& bone,
                               Transform* parent = nullptr) {
        GameObject& g = GameObject::create("Lamp");
        if (parent) g.transform().setParent(parent, false);
        g.transform().setLocalPosition({7, 8, 3});
        g.transform().setLocalEulerZ(15);
        auto& f = g.addComponent<BoneFollower>();
        f.skeleton = &anim;
        f.boneName = bone;
        return f;
    }
};

TEST_F(BoneFollowerTest, IsOnTheBoneAfterEveryFrameThatMovesIt) {
    enum class Parent { None, TurnedAndScaled, Mirrored };
    struct Case {
        const char* name;
        const char* animation;
        const char* bone;
        int flipAtFrame; // -1: never
        bool followAngle, followFlip;
        Parent parent;
    };
    const Case cases[] = {
        {"walk, position only", "walk", "arm", -1, false, false, Parent::None},
        {"walk under a turned, scaled parent", "walk", "arm", -1, false, false, Parent::TurnedAndScaled},
        {"wave with angle", "wave", "arm", -1, true, false, Parent::None},
        {"wave with angle under a turned parent", "wave", "arm", -1, true, false, Parent::TurnedAndScaled},
        {"flipped, angle without flip", "wave", "arm", 0, true, false, Parent::None},
        {"flipped, angle and flip", "wave", "arm", 0, true, true, Parent::None},
        {"flip during the run", "walk", "aim", 5, true, true, Parent::None},
        {"flipped under a mirrored parent", "wave", "arm", 0, true, true, Parent::Mirrored},
        {"unflipped under a mirrored parent", "walk", "arm", -1, true, true, Parent::Mirrored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonAnimation& anim = makeHero(c.animation);
        Transform* parent = nullptr;
        if (c.parent != Parent::None) {
            parent = &GameObject::create("Holder").transform();
            parent->setPosition({-3, 4, 0});
            parent->setEulerZ(c.parent == Parent::Mirrored ? 10.0f : 30.0f);
            // The mirrored holder turns the follower's own frame left-handed, so followFlip has to
            // cancel the parent's mirroring when the bone is not mirrored. The other holder scales
            // evenly, which keeps angles free of shear.
            parent->setLocalScale(c.parent == Parent::Mirrored ? Vector3{-1, 1, 1} : Vector3{2, 2, 2});
        }
        BoneFollower& f = makeFollower(anim, c.bone, parent);
        f.followAngle = c.followAngle;
        f.followFlip = c.followFlip;
        // Created after the follower, so only the follower's late place in the frame can see its moves.
        anim.gameObject().addComponent<bonetest::Mover>();
        // Taken under the parent but before the first step, this is what the follower must keep
        // where an option is off.
        const Pose own = poseOf(f.transform());
        const float ownZ = f.transform().position().z;
        Pose lastBone;
        for (int frame = 0; frame < 12; ++frame) {
            if (frame == c.flipAtFrame) anim.skeleton()->setFlipX(true);
            engine().step();
            const Pose bone = poseOf(anim, c.bone);
            const Pose got = poseOf(f.transform());
            // Guards against an empty pass: if the bone stood still, a follower placed once would
            // satisfy the checks below. Frame 0 has no earlier pose to compare with.
            if (frame > 0) {
                EXPECT_TRUE(std::hypot(bone.origin.x - lastBone.origin.x, bone.origin.y - lastBone.origin.y) >
                                1e-3f ||
                            angleBetween(bone.angle, lastBone.angle) > 1e-3f)
                    << "the bone moves in frame " << frame;
            }
            lastBone = bone;
            EXPECT_NEAR(got.origin.x, bone.origin.x, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(got.origin.y, bone.origin.y, 1e-3f) << "frame " << frame;
            EXPECT_NEAR(f.transform().position().z, ownZ, 1e-4f) << "the depth is the follower's own";
            // With followAngle off the follower keeps its world angle, even while Mover turns the
            // hero by a degree a frame.
            EXPECT_NEAR(angleBetween(got.angle, c.followAngle ? bone.angle : own.angle), 0, 1e-2f)
                << "frame " << frame;
            EXPECT_EQ(got.mirrored, c.followFlip ? bone.mirrored : own.mirrored) << "frame " << frame;
        }
        if (c.flipAtFrame >= 0) {
            EXPECT_TRUE(lastBone.mirrored) << "the flip mirrors the bone";
        }
    }
}

TEST_F(BoneFollowerTest, IsPlacedWhenTheWorldPoseIsUpdatedNotOnlyInLateUpdate) {
    SkeletonAnimation& anim = makeHero("walk");
    BoneFollower& f = makeFollower(anim, "arm");
    engine().step();
    // No engine step follows this advance, so the follower has to be placed by the skeleton's pose
    // update itself.
    anim.advance(0.2f);
    const Pose bone = poseOf(anim, "arm");
    const Pose got = poseOf(f.transform());
    EXPECT_NEAR(got.origin.x, bone.origin.x, 1e-3f);
    EXPECT_NEAR(got.origin.y, bone.origin.y, 1e-3f);

    f.setEnabled(false);
    // Both ways of being placed are tried while disabled: the direct advance and a whole engine
    // frame.
    anim.advance(0.2f);
    engine().step();
    EXPECT_NEAR(poseOf(f.transform()).origin.x, got.origin.x, 1e-4f) << "a disabled follower stays";
}

TEST_F(BoneFollowerTest, StaysPutWithAnUnknownBoneOrWithoutItsSkeleton) {
    SkeletonAnimation& anim = makeHero("walk");
    BoneFollower& f = makeFollower(anim, "tail");
    // The name is looked up over five frames, yet the warning must come once and the starting
    // position must stay.
    frames(5);
    EXPECT_EQ(f.transform().position(), (Vector3{7, 8, 3}));
    EXPECT_EQ(warnings("[BoneFollower] Lamp: skeleton hero has no bone 'tail'"), 1);
    EXPECT_FALSE(f.place());

    f.boneName = "arm";
    frames(2);
    EXPECT_NEAR(poseOf(f.transform()).origin.x, poseOf(anim, "arm").origin.x, 1e-3f)
        << "a new name is looked up";
    const Vector3 last = f.transform().position();
    // The follower's reference does not keep the skeleton alive: it reads as null afterwards, and
    // the follower holds its last position.
    destroyImmediate(anim.gameObject());
    frames(3);
    EXPECT_EQ(f.skeleton.get(), nullptr);
    EXPECT_EQ(f.transform().position(), last);
    EXPECT_FALSE(f.place());
}

TEST_F(BoneFollowerTest, FieldsComeFromData) {
    const TypeInfo* type = TypeRegistry::find("BoneFollower");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const auto& field : type->fields) names.push_back(field.name);
    // The names are what data uses to set the fields, so renaming one in the class breaks that
    // data. The order is checked too.
    EXPECT_EQ(names, (std::vector<std::string>{"skeleton", "boneName", "followAngle", "followFlip"}));
}

} // namespace
