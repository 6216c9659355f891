// The helpers on the boy's rig: scale zones through real trigger contacts, the ground shadow, the
// lamp glow, and the points and held objects PlayerCoords keeps on the bones.

#include "support/BoyRig.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/BoneFollower.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Animation/SkeletonFollower.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Other/ScaleZone.h"
#include "game/Scripts/Player/Lamp_Indicator.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerCoords.h"
#include "game/Scripts/Player/PlayerReference.h"
#include "game/Scripts/Player/ScaleZoneManager.h"
#include "game/Scripts/Player/ShadowPositioner.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using namespace Veskal;

namespace {

// 32 frames per second: steps that floats add up exactly; a 0.5 s ramp moves 1/16 a frame.
constexpr int Fps = 32;
// 1/32 s is 0.03125, which a float holds exactly, so deadlines built from Time::time() plus whole
// frames carry no rounding error.
constexpr float Frame = 1.0f / Fps;

// Base of the fixtures below. Each test starts in an empty scene at the fixed frame rate, so
// opacity, angle and timer expectations can be worked out from a count of frames.
class RigScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Rig");
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 0.25 s gives
    // 8.5, so 8 frames, and 0.5 s gives 16.
    void run(float seconds) { frames(static_cast<int>(seconds * Fps + 0.5f)); }

    static GameObject& at(const char* name, Vector3 p) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(p);
        return g;
    }
    // A still box collider; a trigger unless said otherwise.
    static GameObject& box(const char* name, Vector3 p, Vector2 size, bool trigger = true) {
        GameObject& g = at(name, p);
        auto& c = g.addComponent<physics::BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return g;
    }
    // The boy, left still: only his position, facing and lamp are read here.
    static PlayerController& boy(Vector3 p) { return testsupport::stillBoy(at("Player", p)); }
};

// ---- Scale zones -------------------------------------------------------------------------------

struct Zone {
    float scale;
    int layer;
    float x; // centre of a 4-unit-wide zone
};
// One row of the scale table. The zones' creation order and the sensor's path are kept apart, so a
// row can enter zones in another order than they were made.
struct ScaleCase {
    const char* what;
    std::vector<Zone> zones; // created in this order
    std::vector<float> path; // where the sensor stands, one after the other
    float expected;
};

class ScaleZones : public RigScene {};

// A zone centred at 0 spans x from -2 to 2 and one centred at 2 spans 0 to 4. A sensor at -1
// therefore touches only the first, at 3 only the second, and at 1 both. In the tie row the sensor
// meets the zone at 0 first, although it was made second, so 3 is expected and not 2.
TEST_F(ScaleZones, TheHighestLayerWinsTheFirstEnteredBreaksTiesNegativeLayersNever) {
    const ScaleCase cases[] = {
        {"no zone", {}, {0}, 1},
        {"layer 1 over layer 0", {{1.5f, 0, 0}, {2, 1, 2}}, {-1, 1}, 2},
        {"layer 1 over layer 0, entered in the other order", {{1.5f, 0, 0}, {2, 1, 2}}, {3, 1}, 2},
        {"two of layer 1: the first entered, not the first made", {{2, 1, 2}, {3, 1, 0}}, {-1, 1}, 3},
        {"a negative layer alone", {{3, -1, 0}}, {0}, 1},
        {"a negative layer beside layer 0", {{3, -1, 0}, {1.5f, 0, 2}}, {-1, 1}, 1.5f},
        {"left again", {{2, 1, 0}}, {0, 10}, 1},
    };
    float y = 0;
    for (const ScaleCase& c : cases) {
        // Zones and sensors of earlier cases stay in the scene. Zones are 4 high, so rows 20 apart
        // can't touch each other.
        y += 20; // each case on its own row
        for (const Zone& z : c.zones) {
            auto& sz = box("Zone", {z.x, y, 0}, {4, 4}).addComponent<ScaleZone>();
            sz.scale = z.scale;
            sz.layer = z.layer;
        }
        // The sensor starts at x = -10, outside the zones of its row, so each contact comes from a
        // move along the path and not from where it was created.
        GameObject& sensor = box("Sensor", {-10, y, 0}, {0.2f, 0.2f});
        // Kinematic, so gravity doesn't pull the sensor off its row between the moves.
        sensor.addComponent<physics::Body2D>().bodyType = physics::BodyType::Kinematic;
        auto& manager = sensor.addComponent<ScaleZoneManager>();
        frames(3);
        for (float x : c.path) {
            sensor.transform().setPosition({x, y, 0});
            // Frames pass at each stop so that the contacts there are reported before the next
            // move. Jumping straight to the last point would lose the order of entry that the tie
            // row depends on.
            frames(3);
        }
        EXPECT_FLOAT_EQ(manager.GetScale(), c.expected) << c.what;
    }
}

// ---- Shadow ------------------------------------------------------------------------------------

class Shadow : public RigScene {
protected:
    // A shadow positioner at p, 1 unit of ray, opacity falling from 1 at the feet to 0 at 1 unit.
    ShadowPositioner& shadowAt(Vector3 p) {
        GameObject& feet = at("Feet", p);
        GameObject& s = GameObject::create("Shadow");
        // The shadow is a child of the feet, so its local position is measured in the feet's
        // scaled units. The slaved test relies on this.
        s.transform().setParent(&feet.transform(), false);
        sprite = &s.addComponent<render::SpriteRenderer>();
        auto& sp = feet.addComponent<ShadowPositioner>();
        sp.shadow = &s.transform();
        // All 32 bits are set, so the ground boxes are found whatever layer they are on.
        sp.layers = LayerMask{0xffffffffu};
        sp.distance = 1;
        sp.curve = AnimationCurve::linear(0, 1, 1, 0);
        return sp;
    }
    render::SpriteRenderer* sprite = nullptr;
};

// The ground box is 1 high and centred at -3, so its top is at -2.5, well beyond the 1 unit of
// ray.
TEST_F(Shadow, WithoutGroundWithinReachItIsInvisible) {
    shadowAt({0, 0, 0});
    box("Ground", {0, -3, 0}, {10, 1}, false);
    frames(2);
    EXPECT_EQ(sprite->color().a, 0);
}

// There is no ground in this scene, so the visible shadow comes from Slave() alone; the test above
// shows that without it the opacity would be 0. At scale 2 the offset of 0.15 becomes 0.075 in
// local units, and the curve at 0.15 gives 1 - 0.15 = 0.85.
TEST_F(Shadow, SlavedItSitsJustBelowTheFeetUprightWhateverTheGround) {
    ShadowPositioner& sp = shadowAt({0, 0, 0});
    sp.transform().setLocalScale({2, 2, 1});
    sp.Slave();
    frames(2);
    const Transform& s = *sp.shadow.get();
    EXPECT_NEAR(s.localPosition().y, -0.15f / 2, 1e-6f) << "0.15 below, in the scaled object's units";
    EXPECT_NEAR(s.eulerZ(), 0, 1e-4f);
    EXPECT_NEAR(sprite->color().a, 0.85f, 1e-5f);
    EXPECT_EQ(sprite->color().r, 0) << "black";
}

// The box lies half a unit under the feet, so even when tilted its surface is within the ray's
// reach. The angle is followed for 96 frames: no step may be larger than the one before, it may
// not pass the slope, and it has to end within 2 degrees of it.
TEST_F(Shadow, OnASlopeItTurnsTowardTheNormalInShrinkingSteps) {
    for (float slope : {30.0f, -30.0f}) {
        const float x = slope * 10; // apart from each other
        ShadowPositioner& sp = shadowAt({x, 0, 0});
        GameObject& ground = box("Slope", {x, -0.5f, 0}, {6, 0.2f}, false);
        ground.transform().setEulerZ(slope);
        frames(1);
        const Transform& s = *sp.shadow.get();
        // Brings the angle into -180 to 180, so a shadow turned to 330 degrees reads as -30.
        // Without this the sign and size checks would fail on the negative slope.
        auto signedAngle = [&] { return std::remainder(s.eulerZ(), 360.0f); };
        float last = signedAngle();
        // Larger than any possible turn, so the first measured step always passes and becomes the
        // limit for the next one.
        float lastStep = 1e9f;
        for (int i = 0; i < Fps * 3; ++i) {
            frames(1);
            const float a = signedAngle();
            const float step = std::abs(a - last);
            ASSERT_LE(step, lastStep + 1e-4f) << slope << " frame " << i;
            ASSERT_LE(std::abs(a), std::abs(slope) + 1e-3f) << "never past the ground's angle";
            EXPECT_GE(a * slope, 0) << "turns toward the slope's side";
            last = a;
            lastStep = step;
        }
        EXPECT_NEAR(last, slope, 2.0f) << slope;
    }
}

// ---- Lamp glow ---------------------------------------------------------------------------------

class LampGlow : public RigScene {
protected:
    // The glow depends on the manager, the boy, the skeleton's mesh and its animation, all of
    // which are wired by hand here. The skeleton stays at the origin in front of the camera even
    // when a test moves the boy to the past, so it stays in view until the camera itself is moved.
    void SetUp() override {
        RigScene::SetUp();
        at("Present", {0, 0, 0});
        at("Past", {0, -100, 0});
        gm = &at("GameManager", {}).addComponent<GameManager>();
        pc = &boy({0, 1, 0});

        GameObject& cam = at("Camera", {0, 0, -10});
        cam.addComponent<render::Camera>().orthographicSize = 10;
        camera = &cam.transform();
        GameObject& front = at("Front", {0, 0, 0});
        anim = &front.addComponent<anim::SkeletonAnimation>();
        anim->animationName = "idle";
        anim->initialize("boy");
        auto& mesh = front.addComponent<render::MeshRenderer>();
        follower = &at("Follower", {}).addComponent<SkeletonFollower>();
        // Added before the glow has run its first frame, so the last lamp test can tell whether
        // the glow adds its own listener beside this one or puts it in its place.
        follower->onVisChange.add([this](bool) { ++otherListener; });

        GameObject& g = at("Glow", {});
        glow = &g.addComponent<render::SpriteRenderer>();
        // Three different colour parts, so a change to any of them would show up when only the
        // opacity should move.
        glow->setColor({1, 0.5f, 0.25f, 1});
        lamp = &g.addComponent<Lamp_Indicator>();
        lamp->gm = gm;
        lamp->spr = glow;
        lamp->skel = &mesh;
        lamp->pc = pc;
        lamp->skelanim = anim;
        lamp->sanim = follower;
        frames(1); // the camera has seen the skeleton from here on
    }
    float alpha() const { return glow->color().a; }
    // In the past with `left` seconds of a stay left, the next frame included.
    void inPast(float left) {
        // Both the flag and a negative y are needed: at y >= 0 the boy counts as being in the
        // present even with the flag cleared.
        gm->InPresent(false);
        pc->SetPosition({0, -99, 0});
        gm->teleportBackTimer.Reset(Time::time() + Frame + left, {});
    }
    // The peak of the blink over a second, with `left` held (the timer is re-armed each frame).
    float blinkPeak(float left, float* trough = nullptr) {
        // The limits start at the opposite ends of the opacity range, so the first frame replaces
        // them. One second at 14 radians is a little over two full waves, enough to meet both a
        // peak and a trough.
        float hi = 0, lo = 1;
        for (int i = 0; i < Fps; ++i) {
            gm->teleportBackTimer.Reset(Time::time() + Frame + left, {});
            frames(1);
            hi = std::max(hi, alpha());
            lo = std::min(lo, alpha());
        }
        if (trough) *trough = lo;
        return hi;
    }

    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    Transform* camera = nullptr;
    anim::SkeletonAnimation* anim = nullptr;
    SkeletonFollower* follower = nullptr;
    render::SpriteRenderer* glow = nullptr;
    Lamp_Indicator* lamp = nullptr;
    int otherListener = 0;
};

// Going up, 8 frames of 1/16 give 0.5 and 8 more give 1. With canTeleport off the same 8 frames
// lead back down to 0.5, so the ramp runs at one speed both ways.
TEST_F(LampGlow, InThePresentItRampsOverHalfASecondTowardWhetherAJumpIsPossible) {
    frames(8);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5f) << "8 frames of 1/16";
    run(0.25f);
    EXPECT_FLOAT_EQ(alpha(), 1);
    // A return begins the reload wait.
    gm->reloadTimer.Reset(Time::time() + 100, {});
    // The reload timer ends 100 s ahead, so it can't run out during the few frames of this test.
    gm->canTeleport = false;
    frames(8);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5f);
    gm->canTeleport = true;
    gm->InPresent(false);
    pc->SetPosition({0, 0, 0});
    frames(8);
    EXPECT_NEAR(alpha(), 1, 1e-5f) << "standing at y >= 0 counts as the present";
    const Color c = glow->color();
    EXPECT_EQ(c.r, 1);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.25f) << "only the opacity changes";
}

TEST_F(LampGlow, InThePastWithTenSecondsLeftOfNineteenItBlinksAtFourteenRadiansWithPeakASixteenth) {
    inPast(10);
    for (int i = 0; i < Fps; ++i) {
        // Re-arming the timer each frame holds the time left at 10 s. Otherwise the strength would
        // grow during the second and the fixed factor of 1/16 would no longer fit.
        gm->teleportBackTimer.Reset(Time::time() + Frame + 10, {});
        frames(1);
        // Shifts the sine from -1..1 to 0..1. Time doesn't move between frames, so this is the
        // same time the glow used in the frame just run.
        const float wave = (std::sin(14 * Time::time()) + 1) / 2;
        ASSERT_NEAR(alpha(), wave / 16, 2e-4f) << "frame " << i;
    }
}

TEST_F(LampGlow, BlinkFollowsTheStayLengthInForce) {
    // The expected strengths follow ((stay - left) / (stay - 1)) to the fourth power. With 9990 of
    // 10000 s left that is (10 / 9999)^4, about 1e-12; with 10 s left it is (9990 / 9999)^4, about
    // 0.996.
    gm->SetFallbackTime(10000);
    inPast(9990);
    float trough = 1;
    EXPECT_LT(blinkPeak(9990), 1e-6f) << "ten seconds into a long stay the glow barely shows";
    EXPECT_NEAR(blinkPeak(10, &trough), std::pow(9990.0f / 9999, 4.0f), 0.01f)
        << "near its end it blinks fully";
    EXPECT_LT(trough, 0.01f);

    // With a stay of 19 and 10 left, (9 / 18)^4 is 1/16. More time left than the stay gives 0 and
    // not a positive power of a negative number. A stay of 1 or less would make the divisor zero
    // or negative, and full strength is expected there.
    const struct {
        float stay, left, strength;
    } cases[] = {{19, 10, 1.0f / 16}, {19, 19, 0}, {19, 25, 0}, {19, 1, 1}, {1, 5, 1}, {0.5f, 3, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(Lamp_Indicator::BlinkStrength(c.stay, c.left), c.strength, 1e-6f)
            << c.stay << " " << c.left;
}

TEST_F(LampGlow, InTheLastSecondItRampsFromWhereItIsToFull) {
    inPast(0.5f);
    // Set after the glow has already run a frame, so the shown opacity differs from what its ramp
    // had reached. One frame then adds 0.03125 / 0.5 = 0.0625, giving 0.3125.
    glow->setColor({1, 0.5f, 0.25f, 0.25f});
    frames(1);
    EXPECT_NEAR(alpha(), 0.25f + Frame / 0.5f, 1e-5f) << "from the shown opacity, not the ramp's own value";
    run(0.5f);
    EXPECT_FLOAT_EQ(alpha(), 1);
}

// Ten seconds are left, which would normally mean a faint blink. While FallbackPaused() holds, the
// opacity instead falls by 1/16 a frame: 0.5 after 8 frames and 0 after 16.
TEST_F(LampGlow, WhileTheForcedReturnIsFrozenItFadesOut) {
    run(0.5f);
    ASSERT_FLOAT_EQ(alpha(), 1);
    inPast(10);
    gm->lrp.IsZero = false;
    ASSERT_TRUE(gm->FallbackPaused());
    frames(8);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5f);
    run(0.25f);
    EXPECT_EQ(alpha(), 0);
}

// Each condition is put back before the next is tried, so every zero has a single cause. Losing
// the lamp or playing a nolamp animation cuts the glow within one frame, without the half-second
// ramp.
TEST_F(LampGlow, OffWithoutTheLampOutOfViewOrInANolampAnimation) {
    run(0.5f);
    pc->lampAvailable = false;
    frames(1);
    EXPECT_EQ(alpha(), 0) << "the boy does not own the lamp";

    pc->lampAvailable = true;
    frames(1);
    ASSERT_GT(alpha(), 0);
    anim->state()->setAnimation(0, "idle_nolamp", true);
    frames(1);
    EXPECT_EQ(alpha(), 0) << "a nolamp animation";

    anim->state()->setAnimation(0, "idle", true);
    frames(2);
    camera->setPosition({100, 0, -10});
    // Two frames, because what the camera sees in one frame is known to the glow only in the next.
    frames(2);
    EXPECT_EQ(alpha(), 0) << "no camera sees the skeleton";

    camera->setPosition({0, 0, -10});
    frames(2);
    // The skeleton is in view again by now, so an opacity of exactly 0.7 after two frames can only
    // mean that the glow wrote nothing.
    glow->setColor({1, 0.5f, 0.25f, 0.7f});
    anim->state()->clearTrack(0);
    frames(2);
    EXPECT_EQ(alpha(), 0.7f) << "nothing on track 0 leaves the glow as it is";
}

TEST_F(LampGlow, HidingTheSkeletonClearsTheGlowAtOnceAndTheGlowIsTheOneListener) {
    run(0.5f);
    ASSERT_FLOAT_EQ(alpha(), 1);
    // No frame runs between this call and the check, so the zero must come from the listener
    // itself and not from the glow's per-frame work.
    follower->visChange(false);
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(otherListener, 0) << "the listener added before the glow started was replaced";
    follower->visChange(true);
    EXPECT_EQ(alpha(), 0) << "being shown waits for the next frame's ramp";
}

// ---- PlayerCoords ------------------------------------------------------------------------------

class Coords : public RigScene {
protected:
    // The bones are plain objects near the origin while the boy stands at (5, -97). PlayerCoords
    // treats a bone's position as an offset from the boy, so the hand at (0.4, 0.2) stands for the
    // point (5.4, -96.8).
    void SetUp() override {
        RigScene::SetUp();
        at("Present", {0, 0, 0});
        at("Past", {0, -100, 0});
        at("GameManager", {}).addComponent<GameManager>();
        pc = &boy({5, -97, 0});
        GameObject& rig = at("Rig", {});
        coords = &rig.addComponent<PlayerCoords>();
        hand = &at("Hand", {0.4f, 0.2f, 0}).transform();
        hand->setEulerZ(30);
        arm = &at("Arm", {0.1f, 0.5f, 0}).transform();
        arm->setEulerZ(300);
        lamp = &at("Lamp", {0.3f, 0.1f, 0}).transform();
        head = &at("Head", {0, 1.2f, 0}).transform();
        throwManager = &at("ThrowManager", {}).transform();
        handOverlay = &at("HandOverlay", {}).transform();
        // A z scale other than 1 shows whether the overlay's scaling leaves z alone.
        handOverlay->setLocalScale({1, 1, 0.7f});
        armOverlay = &at("ArmOverlay", {}).transform();
        coords->hand = hand;
        coords->arm = arm;
        coords->lamp = lamp;
        coords->frontHead = head;
        coords->throwManager = throwManager;
        coords->handOverlay = handOverlay;
        coords->armOverlay = armOverlay;
    }
    static void expectAt(const Transform& t, Vector3 p, const char* what) {
        EXPECT_NEAR(t.position().x, p.x, 1e-5f) << what;
        EXPECT_NEAR(t.position().y, p.y, 1e-5f) << what;
    }

    PlayerController* pc = nullptr;
    PlayerCoords* coords = nullptr;
    Transform *hand = nullptr, *arm = nullptr, *lamp = nullptr, *head = nullptr;
    Transform *throwManager = nullptr, *handOverlay = nullptr, *armOverlay = nullptr;
};

TEST_F(Coords, HeldObjectsAndOverlaysSitOnTheBonesAsOffsetsFromTheBoyAndFaceHisWay) {
    frames(1);
    expectAt(*throwManager, {5.4f, -96.8f, 0}, "throw manager");
    expectAt(*handOverlay, {5.4f, -96.8f, 0}, "hand overlay");
    expectAt(*armOverlay, {5.1f, -96.5f, 0}, "arm overlay");
    EXPECT_NEAR(handOverlay->eulerZ(), 30, 1e-4f);
    EXPECT_NEAR(armOverlay->eulerZ(), 300, 1e-3f);
    EXPECT_FLOAT_EQ(handOverlay->localScale().x, 0.21f);
    EXPECT_FLOAT_EQ(handOverlay->localScale().y, 0.21f);
    EXPECT_FLOAT_EQ(handOverlay->localScale().z, 0.7f) << "z scale unchanged";

    // Facing right turns both x and y scale negative, not just x.
    pc->SetDir(Direction::Right);
    frames(1);
    for (const Transform* o : {handOverlay, armOverlay}) {
        EXPECT_FLOAT_EQ(o->localScale().x, -0.21f);
        EXPECT_FLOAT_EQ(o->localScale().y, -0.21f);
    }
    EXPECT_EQ(coords->Dir(), Direction::Right);

    // These two may be null. With the boy at the origin the hand overlay lands on the bone's own
    // position, which shows that it is still updated.
    coords->throwManager = nullptr;
    coords->armOverlay = nullptr;
    pc->SetPosition({0, 0, 0});
    frames(1);
    expectAt(*handOverlay, {0.4f, 0.2f, 0}, "the rest still placed without the optional ones");
}

// The past layer starts at y = -100, so a global y of -97 is 3 within it. Head and lamp points are
// offsets from the boy and ignore where he stands.
TEST_F(Coords, PointsOfTheBoyHeadAndLamp) {
    frames(1);
    const Vector3 global = coords->GlobalPlayerPosition();
    EXPECT_FLOAT_EQ(global.y, -97);
    EXPECT_FLOAT_EQ(coords->LocalPlayerPosition().y, 3) << "within the past layer";
    EXPECT_FLOAT_EQ(coords->LocalToPlayerHeadPosition().y, 1.2f);
    EXPECT_FLOAT_EQ(coords->LocalToPlayerLampPosition().x, 0.3f);
    EXPECT_EQ(coords->HandObject(), hand);
    coords->Location("Kitchen");
    EXPECT_EQ(coords->Location(), "Kitchen");

    // The angle is 180 - z, brought into the range -180 to 180: for -30 that is 210, so -150, and
    // for 400 it is -220, so 140.
    const struct { float z, angle; } cases[] = {{90, 90}, {-30, -150}, {400, 140}, {0, 180}};
    for (const auto& c : cases) {
        lamp->setEulerZ(c.z);
        EXPECT_NEAR(coords->LampAngle(), c.angle, 1e-3f) << c.z;
    }
}

// The hand follows a bone of a walking skeleton, so its position is new in each frame.
// PlayerCoords has to read it after the follower has moved it; reading earlier would leave the
// throw manager one frame behind and fail the comparison.
TEST_F(Coords, TheHandObjectFollowsThisFramesPoseOfAnAnimatedBone) {
    GameObject& copy = at("PoseCopy", {});
    auto& skel = copy.addComponent<anim::SkeletonAnimation>();
    skel.animationName = "walk";
    skel.initialize("boy");
    GameObject& h = GameObject::create("HandFollower");
    h.transform().setParent(&copy.transform(), false);
    auto& f = h.addComponent<anim::BoneFollower>();
    f.skeleton = &skel;
    f.boneName = "hand";
    coords->hand = &h.transform();
    for (int i = 0; i < 10; ++i) {
        frames(1);
        const Vector3 expected = pc->Position() + h.transform().position();
        ASSERT_NEAR(throwManager->position().x, expected.x, 1e-5f) << "frame " << i;
        ASSERT_NEAR(throwManager->position().y, expected.y, 1e-5f) << "frame " << i;
    }
}

// ---- PlayerReference ---------------------------------------------------------------------------

class Reference : public RigScene {};

// The decoy carries a PlayerController but no Player tag and is created first, so a search by
// component type could pick the wrong one. The second reference never gets an Init() call and must
// find the player on first use.
TEST_F(Reference, TakesThePlayerOfTheObjectTaggedPlayer) {
    at("Decoy", {}).addComponent<PlayerController>().setEnabled(false);
    auto& ref = at("Scarecrow", {}).addComponent<PlayerReference>();
    PlayerController& player = boy({1, 1, 0});
    ref.Init();
    EXPECT_EQ(ref.PC(), &player);

    auto& early = at("Early", {}).addComponent<PlayerReference>();
    EXPECT_EQ(early.PC(), &player) << "read before any level start";
}

} // namespace
