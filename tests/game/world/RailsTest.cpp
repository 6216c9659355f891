/*
 * Checks things that move along a line: a follower that drives a kinematic body along the points
 * of an edge collider, a barrel that the boy pushes and pulls on such a rail, a cart whose wheels
 * follow its body's velocity, and a car that drives, dips and starts over. The scenes are built by
 * hand at a set frame rate, so a number of frames stands for a known time. Travel comes from the
 * velocity of the bodies, so tests give an order, run frames and then look at positions. The
 * barrel scene joins the boy, his interactor and a follower, and feeds them taps and joystick
 * values.
 */
#include "support/BoyRig.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/Interactor.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/Barrel.h"
#include "game/world/Cars_Script.h"
#include "game/world/Cart.h"
#include "game/world/RailFollower.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace Veskal;
using testsupport::child;

namespace {

// Frames per second in these scenes: frames(Fps) is one second, and one frame is 1/90 of a second.
constexpr int Fps = 90;

// A kinematic body moves by the velocity it is given and is not pulled by gravity or pushed by
// contacts, so the measured motion is that of the script alone.
physics::Body2D& kinematicBody(GameObject& go) {
    auto& body = go.addComponent<physics::Body2D>();
    body.setKinematic(true);
    return body;
}

// A rail whose object is turned and scaled (neither applies) and whose collider is offset.
class RailScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Rails");
        GameObject& r = GameObject::create("Rail");
        r.transform().setPosition({1, 1, 4});
        r.transform().setRotation(Quaternion::fromZ(90));
        r.transform().setLocalScale({3, 3, 1});
        rail = &r.addComponent<physics::EdgeCollider2D>();
        rail->isTrigger = true;
        // The offset is added to the object's position and the point, without turn or scale: the
        // last point is (1, 1) + (0.5, 0) + (2, 2) = (3.5, 3).
        rail->offset = {0.5f, 0};
        // World points (1.5, 1), (3.5, 1), (3.5, 3).
        rail->points = {{0, 0}, {2, 0}, {2, 2}};
    }

    // A follower on a body of scale 2 whose anchor sits at (0.5, -0.25, 1) below it, the anchor first at
    // `at`.
    RailFollower& follower(Vector2 at) {
        GameObject& go = GameObject::create("Platform");
        // The object stays inactive until Anchor and Rail are set, so the follower does not wake
        // without them.
        go.setActive(false);
        go.transform().setLocalScale({2, 2, 1});
        body = &kinematicBody(go);
        anchor = &child(go, "Anchor", {0.5f, -0.25f, 1}).transform();
        // Undoes the anchor's scaled offset: (0.5, -0.25) times 2 is (1, -0.5). For `at` = (2,
        // 1.3) the body goes to (1, 1.8), which puts the anchor at (2, 1.3).
        go.transform().setPosition({at.x - 1, at.y + 0.5f, 0});
        auto& f = go.addComponent<RailFollower>();
        f.Anchor = anchor;
        f.Rail = rail;
        go.setActive(true);
        return f;
    }
    Vector2 anchorAt() const { return {anchor->position().x, anchor->position().y}; }
    // Runs frames in which a script calls `move` besides the follower's own step, until it reports the
    // end; the number of frames, or -1 after `limit` seconds.
    int scriptUntilEnd(RailFollower& f, bool (RailFollower::*move)(), float limit = 5) {
        for (int i = 1; i <= static_cast<int>(limit * Fps); ++i) {
            // The result is kept while one more frame runs, so when the end is reported the stop
            // has already passed through the physics and callers can check a resting body.
            bool going = (f.*move)();
            frames(1);
            if (!going) return i;
        }
        return -1;
    }

    // The body and anchor are those of the follower made last. A test that makes several has to
    // finish with one before it creates the next.
    physics::EdgeCollider2D* rail = nullptr;
    physics::Body2D* body = nullptr;
    Transform* anchor = nullptr;
};

TEST_F(RailScene, PlacesTheAnchorOnTheNearestPointOfTheRailAtItsZ) {
    // The start lies 0.3 above the first segment and 1.5 from the second, so the nearest point is
    // (2, 1) on segment 0.
    RailFollower& f = follower({2, 1.3f});
    EXPECT_EQ(f.segment, 0);
    EXPECT_NEAR(anchorAt().x, 2, 1e-5);
    EXPECT_NEAR(anchorAt().y, 1, 1e-5);
    // The anchor, not the body, takes the rail's z: 4 less the anchor's local z of 1 at scale 1
    // leaves the body at 3.
    EXPECT_NEAR(f.transform().position().z, 4 - 1 * 1, 1e-5);
    EXPECT_EQ(f.state, &RailFollower::Stop);
    EXPECT_NEAR(f.dir.x, 1, 1e-6);
}

TEST_F(RailScene, FollowsThePolylineForwardAroundTheCornerAndBackToTheStart) {
    RailFollower& f = follower({2, 1});
    // The first call only enters the state and reports true; the following ones do the moving and
    // can report the end.
    EXPECT_TRUE(f.Forward()); // entering the state
    // At speed 2, twenty frames cover about 0.44 of the 1.5 units to the corner, so the velocity
    // is still purely along x.
    frames(20);
    EXPECT_NEAR(body->velocity().x, 2, 1e-4);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4);
    ASSERT_GT(scriptUntilEnd(f, &RailFollower::Forward), 0);
    EXPECT_EQ(f.segment, 1);
    EXPECT_NEAR(anchorAt().x, 3.5f, 1e-5);
    EXPECT_NEAR(anchorAt().y, 3, 1e-5);
    EXPECT_EQ(body->velocity().sqrMagnitude(), 0);

    f.Backward();
    // Thirty frames at speed 2 cover about 0.67 of the second segment's 2 units, so the follower
    // has not reached the corner yet.
    frames(30);
    EXPECT_EQ(f.segment, 1);
    EXPECT_NEAR(body->velocity().y, -2, 1e-4); // down the second segment first
    ASSERT_GT(scriptUntilEnd(f, &RailFollower::Backward), 0);
    EXPECT_EQ(f.segment, 0);
    EXPECT_NEAR(anchorAt().x, 1.5f, 1e-5);
    EXPECT_NEAR(anchorAt().y, 1, 1e-5);
}

TEST_F(RailScene, RunsAtTheSpeedAScriptWrites) {
    RailFollower& f = follower({1.5f, 1});
    f.Forward();
    // Written after the move has begun: the follower has to read its speed on each step and not
    // keep the value from when it entered the state.
    f.speed = 4;
    frames(10);
    EXPECT_NEAR(body->velocity().x, 4, 1e-4);
    f.SetSpeed(0.5f);
    frames(2);
    EXPECT_NEAR(body->velocity().x, 0.5f, 1e-4);
}

TEST_F(RailScene, AtTheRailsEndsForwardAndBackwardStandStill) {
    struct Case {
        Vector2 at;
        bool (RailFollower::*move)();
    };
    for (const Case& c :
         {Case{{3.5f, 3}, &RailFollower::Forward}, Case{{1.5f, 1}, &RailFollower::Backward}}) {
        RailFollower& f = follower(c.at);
        frames(1);
        EXPECT_TRUE((f.*c.move)());  // entry
        // The end is found on the first real step, before any travel, so a caller that waits for
        // false does not wait forever at a rail's end.
        EXPECT_FALSE((f.*c.move)()); // first run: already at the end
        frames(5);
        EXPECT_FALSE((f.*c.move)());
        EXPECT_EQ(body->velocity().sqrMagnitude(), 0);
        EXPECT_NEAR(anchorAt().x, c.at.x, 1e-5);
        EXPECT_NEAR(anchorAt().y, c.at.y, 1e-5);
        // The old follower is put away so that only the one from the next pass is active on the
        // rail.
        f.gameObject().setActive(false);
    }
}

TEST_F(RailScene, SnapsOntoAPointWithinAboutAFrameOfTravel) {
    Time::setTargetFrameRate(60);
    // One frame at the new rate makes the frame time 1/60 before the snap radius is worked out
    // from it.
    frames(1);
    // At speed 2 and 60 Hz the snap radius is sqrt(3) * 2 / 60, about 0.0577.
    struct Case {
        float before;
        bool snaps;
    };
    for (const Case c : {Case{0.057f, true}, Case{0.059f, false}}) {
        RailFollower& f = follower({3.5f, 3 - c.before});
        f.Forward();
        // Segment and direction are fixed by hand and no frame runs in between, so the second
        // Forward() judges exactly the distance in `before`: 0.057 is inside the radius and snaps,
        // 0.059 is outside and leaves the anchor where it is.
        f.segment = 1;
        f.dir = {0, 1};
        EXPECT_EQ(f.Forward(), !c.snaps) << c.before;
        EXPECT_NEAR(anchorAt().y, c.snaps ? 3 : 3 - c.before, 1e-5) << c.before;
        f.gameObject().setActive(false);
    }
}

TEST_F(RailScene, WithoutARailItStandsStillWithOneWarning) {
    // A single point makes no segment, so there is nothing to follow.
    rail->points = {{0, 0}};
    // Capturing starts before the follower exists, so a warning given while it wakes would count
    // as well. Forward() runs twice, yet one line is expected.
    Log::Capture log;
    RailFollower& f = follower({2, 1});
    f.Forward();
    EXPECT_FALSE(f.Forward());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("[RailFollower]"));
}

// The angle is counted counter-clockwise from up, and the cases stay from 0 to below 360: left is
// 90 and right is 270, not -90. The vector need not have length 1, as (1, 1) gives 315.
TEST(RailFollowerEuler, TurnsUpOntoTheVector) {
    struct Case {
        Vector2 v;
        float degrees;
    };
    for (const Case c :
         {Case{{0, 1}, 0}, Case{{-1, 0}, 90}, Case{{0, -1}, 180}, Case{{1, 0}, 270}, Case{{1, 1}, 315}})
        EXPECT_NEAR(RailFollower::GetEuler(c.v), c.degrees, 1e-4) << c.v.x << "," << c.v.y;
}

// The game manager's forced return, raised through its event once it has one, else handed to the barrel
// as the event would.
template <class Manager>
void forcedReturn(Manager& gm, Barrel& barrel) {
    // The test for the event works because Manager is a template parameter: the branch that does
    // not fit is dropped. With a concrete type, a missing onTPBack would be a compile error.
    if constexpr (requires { gm.onTPBack.invoke(); })
        gm.onTPBack.invoke();
    else
        barrel.OnTPBack();
}

// The core boy on his flat ground (top at y = 1) and a barrel on a rail to his right, its margin 0.9 to
// its left.
class BarrelScene : public testsupport::BoyScene {
protected:
    void SetUp() override {
        BoyScene::SetUp();
        buildBoy();
    }

    void buildBoy() {
        const testsupport::CoreBoy core =
            testsupport::coreBoy({{0.4f, 1.5f, 0}, LayerMask::getMask({"Default"})});
        boyBody = core.body;
        pc = core.pc;
        front = core.front;
        GameObject& i = child(*core.object, "Interactor", {});
        // From x = 0.4 a box three units wide reaches to 1.9, which overlaps a barrel one unit
        // wide centred at 2, whose left side is at 1.5.
        testsupport::triggerBox(i, {3, 1});
        pc->interactor = &i.addComponent<Interactor>();
        // Without the lamp, the boy's own SetAnim would make "push_nolamp_nolamp" of the literal.
        pc->lampAvailable = false;
        // Activated last, when the interactor and the lamp setting are already in place.
        core.object->setActive(true);
    }

    // The barrel's centre at (x, y); its rail runs from x = 1 to x = 4 at its height.
    Barrel& barrel(float x, float y, float marginY = 0) {
        GameObject& r = GameObject::create("BarrelRail");
        auto& edge = r.addComponent<physics::EdgeCollider2D>();
        edge.isTrigger = true;
        // The rail's object stays at the origin without an offset, so these points are world
        // positions.
        edge.points = {{1, y}, {4, y}};
        GameObject& go = GameObject::create("Barrel");
        go.setActive(false);
        go.setLayer(9);
        go.transform().setPosition({x, y, 0});
        barrelBody = &kinematicBody(go);
        go.addComponent<physics::BoxCollider2D>().size = {1, 1};
        auto& f = go.addComponent<RailFollower>();
        f.Anchor = &child(go, "Anchor", {}).transform();
        f.Rail = &edge;
        auto& b = go.addComponent<Barrel>();
        // The margin is where the boy stands to push. Raising it by marginY puts that place at
        // another height than the barrel itself.
        b.leftMargin = &child(go, "Margin", {-0.9f, marginY, 0}).transform();
        b.visual = &child(go, "Visual", {});
        go.setActive(true);
        // Gives the physics time to report the new barrel to the interactor before a test taps
        // interact.
        frames(20);
        return b;
    }

    // Used through the interactor with a tap, and run until the boy has taken hold.
    void takeHold(Barrel& b) {
        input->TapThisFrame(&InputManager::isInteracting);
        frames(1);
        ASSERT_FALSE(b.ready);
        ASSERT_FALSE(pc->HasFreeWill());
        ASSERT_TRUE(runUntil([&] { return b.inContact; }, 3));
    }

    const anim::TrackEntry* pose() const { return front->skeleton()->state()->current(0); }
    std::string poseName() const { return testsupport::playing(*front); }

    PlayerController* pc = nullptr;
    physics::Body2D* boyBody = nullptr;
    physics::Body2D* barrelBody = nullptr;
    BaseAnimationControllerSkeleton* front = nullptr;
};

TEST_F(BarrelScene, TheBoyWalksToTheMarginTakesHoldAndPushesAndPullsAlongTheRail) {
    Barrel& b = barrel(2, 1.5f);
    takeHold(b);
    // The barrel's centre at 2 less the margin of 0.9 gives 1.1.
    EXPECT_NEAR(pc->Position().x, 1.1f, 1e-3);
    EXPECT_EQ(poseName(), "push_nolamp");
    EXPECT_EQ(b.visual->layer(), 11);
    EXPECT_EQ(pc->CurrentDir(), Direction::Right);

    joystick->joystickInput = {0.3f, 0};
    frames(Fps / 2);
    EXPECT_GT(b.transform().position().x, 2.8f);
    EXPECT_NEAR(pc->Position().x, b.transform().position().x - 0.9f, 0.05f); // he follows the margin
    EXPECT_EQ(poseName(), "push_nolamp");
    EXPECT_EQ(pose()->timeScale, 1);

    // Reversing swaps push for pull and keeps the phase.
    const float phase = pose()->trackTime();
    joystick->joystickInput = {-0.3f, 0};
    frames(1);
    EXPECT_EQ(poseName(), "pull_nolamp");
    EXPECT_NEAR(pose()->trackTime(), phase + 1.0f / Fps, 1e-3);
    const float before = b.transform().position().x;
    frames(Fps / 4);
    EXPECT_LT(b.transform().position().x, before - 0.3f);
    EXPECT_FALSE(b.lasttimepush);

    joystick->joystickInput = {};
    frames(2);
    // With the stick released the last pose stays and only its time scale drops to 0, so the boy
    // freezes in the pull instead of changing animation.
    EXPECT_EQ(poseName(), "pull_nolamp");
    EXPECT_EQ(pose()->timeScale, 0);
    EXPECT_EQ(barrelBody->velocity().sqrMagnitude(), 0);
}

TEST_F(BarrelScene, AtTheRailsEndTheBoyStopsPushing) {
    Barrel& b = barrel(2, 1.5f);
    takeHold(b);
    joystick->joystickInput = {0.9f, 0}; // running counts too
    // The stick is still held when the rail ends at x = 4, so the frozen pose must come from the
    // barrel having stopped and not from the input.
    frames(Fps * 3 / 2);
    EXPECT_NEAR(b.transform().position().x, 4, 1e-4);
    EXPECT_EQ(pose()->timeScale, 0);
}

TEST_F(BarrelScene, AnInteractPressLetsGoAndTheBarrelIsReadyASecondLater) {
    Barrel& b = barrel(2, 1.5f);
    takeHold(b);
    input->TapThisFrame(&InputManager::isInteracting);
    frames(1);
    EXPECT_TRUE(pc->HasFreeWill());
    EXPECT_FALSE(b.inContact);
    EXPECT_EQ(b.visual->layer(), 12);
    EXPECT_FALSE(b.ready);
    // A second and two frames more, so that the delay is over even if it is counted from a frame
    // later.
    frames(Fps + 2);
    EXPECT_TRUE(b.ready);
}

TEST_F(BarrelScene, ABoyInTheOtherTimeLayerThanTheBarrelIsFreedAndTheBarrelIsReadyAgain) {
    // The barrel lies in the past while its margin reaches up into the present.
    Barrel& b = barrel(2, -0.5f, 2);
    b.InteractWith(pc);
    // A target shows that the boy has been bound to the barrel. Only then does the wait start for
    // the layer check to let him go.
    ASSERT_TRUE(runUntil([&] { return pc->slavetarget.get() != nullptr; }, 3));
    frames(Fps / 5 + 2);
    EXPECT_FALSE(b.inContact);
    EXPECT_TRUE(pc->HasFreeWill());
    EXPECT_EQ(pc->slavetarget.get(), nullptr);
    frames(Fps);
    EXPECT_TRUE(b.ready);
}

TEST_F(BarrelScene, AForcedReturnEndsThePushWhileHeWalksAndWhileHePushes) {
    // 5 stops the boy a few frames into his walk; -1 stands for running on until he has taken
    // hold.
    for (int walkFrames : {5, -1}) {
        Barrel& b = barrel(2, 1.5f);
        if (walkFrames < 0) {
            takeHold(b);
        } else {
            b.InteractWith(pc);
            frames(walkFrames);
        }
        forcedReturn(*gm, b);
        EXPECT_TRUE(pc->HasFreeWill()) << walkFrames;
        EXPECT_FALSE(b.inContact);
        // A full second lets any step left over from the walk come due, which must not bind the
        // boy after his release.
        frames(Fps);
        EXPECT_TRUE(pc->HasFreeWill()) << walkFrames; // a walk cut short never takes hold
        EXPECT_FALSE(b.inContact);
        frames(10);
        EXPECT_TRUE(b.ready);
        // Puts the barrel away and the boy back at his start, so the second pass begins like the
        // first.
        b.gameObject().setActive(false);
        pc->transform().setPosition({0.4f, 1.5f, 0});
        frames(5);
    }
}

// A cart on its own: its body's velocity is set by hand.
class CartScene : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Carts");
        GameObject& go = GameObject::create("Cart");
        body = &kinematicBody(go);
        skel = &child(go, "Wheels", {}).addComponent<anim::SkeletonAnimation>();
        skel->initialize("cart");
        cart = &go.addComponent<Cart>();
        cart->animCW = "CW";
        cart->animCCW = "CCW";
        cart->animIdle = "idle";
        cart->rb = body;
        cart->skelAnim = skel;
        frames(1);
        // Init() comes after the names, body and skeleton are set and a frame has run, as it
        // starts from those fields.
        cart->Init();
    }
    // Needs an animation on track 0, since the entry is dereferenced without a test.
    const anim::TrackEntry& wheels() const { return *skel->state()->current(0); }

    physics::Body2D* body = nullptr;
    anim::SkeletonAnimation* skel = nullptr;
    Cart* cart = nullptr;
};

TEST_F(CartScene, WheelsTurnWithTheSpeedAndReverseFromTheMirroredPhase) {
    frames(3);
    EXPECT_EQ(wheels().animationName(), "idle");
    EXPECT_EQ(wheels().timeScale, 0);
    EXPECT_EQ(cart->currentState, &Cart::Idle);

    body->setVelocity({0.7f, 0});
    frames(Fps / 3);
    EXPECT_EQ(wheels().animationName(), "CW");
    // The wheels' time scale grows with the speed: 0.7 gives 0.5 here, and 1.4 in the other
    // direction gives 1 below.
    EXPECT_NEAR(wheels().timeScale, 0.5f, 1e-5);

    // Reversing passes through Idle (frozen), then starts counter-clockwise from the mirrored phase.
    body->setVelocity({-1.4f, 0});
    // The change takes three frames: the first falls back to Idle and freezes the wheels, the
    // second starts the other animation, and the third sets its time scale.
    frames(1);
    EXPECT_EQ(cart->currentState, &Cart::Idle);
    EXPECT_EQ(wheels().timeScale, 0);
    const float cw = wheels().animationTime();
    frames(1);
    EXPECT_EQ(cart->currentState, &Cart::MoveLeft);
    EXPECT_EQ(wheels().animationName(), "CCW");
    // The opposite animation runs the turn the other way, so the same wheel angle lies as far from
    // its end as it lay from the start of the first: at 0.2 of a clip one second long it would
    // begin at 0.8.
    EXPECT_NEAR(wheels().trackTime(), wheels().duration() - cw, 1e-3);
    frames(1);
    EXPECT_NEAR(wheels().timeScale, 1, 1e-5);

    // Resting and going on the same way keeps the phase.
    body->setVelocity({});
    frames(2);
    const float ccw = wheels().animationTime();
    body->setVelocity({-0.7f, 0});
    frames(1);
    EXPECT_EQ(wheels().animationName(), "CCW");
    // Going on in the same direction must not mirror the phase again, or the wheels would jump
    // after each stop.
    EXPECT_NEAR(wheels().animationTime(), ccw, 1e-3);
}

class CarsScene : public testsupport::EngineTest {};

TEST_F(CarsScene, DrivesPastItsEndDipsAndRespawnsAtItsStartWithANewLook) {
    Time::setTargetFrameRate(Fps);
    SceneManager::createScene("Traffic");
    GameObject& start = GameObject::create("Start");
    start.transform().setPosition({-5, 2, 0});
    GameObject& end = GameObject::create("End");
    end.transform().setPosition({3, 2, 0});
    GameObject& go = GameObject::create("Car");
    go.transform().setPosition({-5, 2, 0});
    go.transform().setLocalScale({-1, 1, 1}); // turned to drive toward +x
    auto& body = kinematicBody(go);
    auto& skel = child(go, "Body", {}).addComponent<anim::SkeletonAnimation>();
    skel.initialize("car");
    auto& skel2 = child(go, "Top", {}).addComponent<anim::SkeletonAnimation>();
    ASSERT_TRUE(skel.valid());
    // The second skeleton's result is checked at once, because the skin names read at the end need
    // both skeletons loaded.
    ASSERT_TRUE(skel2.initialize("car_top"));
    auto& ren = child(go, "Look1", {}).addComponent<render::SpriteRenderer>();
    auto& ren2 = child(go, "Look2", {}).addComponent<render::SpriteRenderer>();
    auto& car = go.addComponent<Cars_Script>();
    car._startPoint = &start.transform();
    car._endPoint = &end.transform();
    car._carBase = &go.transform();
    car._rb2d = &body;
    car.skel = &skel;
    car.skel2 = &skel2;
    car.ren = &ren;
    car.ren2 = &ren2;
    frames(1);
    car.Init();

    frames(Fps);
    // At 5 units per second the car has gone one second and one frame: -5 + 5 * 91 / 90 is about
    // 0.06. The tolerance is a little more than one frame of travel.
    EXPECT_NEAR(go.transform().position().x, -5 + 5 * (Fps + 1.0f) / Fps, 0.06f);
    EXPECT_NEAR(go.transform().position().y, 2, 1e-5);
    // 8 units to the end at 5 per second, then a dip that deepens as the ramp grows.
    ASSERT_TRUE([&] {
        // The loop has a limit of five seconds, so a car that does not dip fails the test instead
        // of hanging it.
        for (int i = 0; i < 5 * Fps; ++i) {
            frames(1);
            if (go.transform().position().y < 1.9f) return true;
        }
        return false;
    }());
    EXPECT_GT(go.transform().position().x, 3);
    EXPECT_GT(car.lrp.value, 0);
    // The car is beyond x = 3 here, so the first position at or below 0 can only be the jump back
    // to the start. Stopping on that very frame allows the exact comparison with -5.
    for (int i = 0; i < 5 * Fps && go.transform().position().x > 0; ++i) frames(1);
    EXPECT_NEAR(go.transform().position().x, -5, 1e-5);
    EXPECT_NEAR(go.transform().position().y, 2, 1e-5);
    EXPECT_EQ(car.lrp.value, 0);
    const std::string look = skel.skeleton()->skinName();
    // The look is drawn at random, so the test accepts either skin of each skeleton instead of one
    // fixed result.
    EXPECT_TRUE(look == "Black" || look == "Red") << look;
    const std::string top = skel2.skeleton()->skinName();
    EXPECT_TRUE(top == "Yellow" || top == "Green") << top;
    // Exactly one of the two sprites is shown, whichever was drawn.
    EXPECT_NE(ren.enabled(), ren2.enabled());
}

} // namespace
