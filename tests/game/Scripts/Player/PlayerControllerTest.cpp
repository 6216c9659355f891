/*
 * Runs the boy's controller inside a small physics scene and checks how he moves, falls, climbs,
 * uses things, picks them up, changes size and dies. The fixture builds his whole rig and lets him
 * settle; a test then sets the joystick or input flags, or calls the controller, runs frames and
 * reads the body, the skeletons and the game state. Results often appear a frame or more after
 * their cause, so the number of frames run before a check is part of what is tested. Tables of
 * cases cover the rules with thresholds, such as stick position, fall speed and zone scale.
 */
#include "support/BoyRig.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Other/ScaleZone.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/Interactor.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/ScaleZoneManager.h"
#include "game/Scripts/Player/ThrowManager.h"
#include "game/Scripts/_Music/SoundZoneManager.h"

#include <ostream>
#include <string>
#include <tuple>

using namespace engine;
using namespace Veskal;
using testsupport::block;
using testsupport::child;
using testsupport::playing;
using testsupport::skeletonRig;
using testsupport::triggerBox;

namespace {

// Something the boy can use, counting the uses.
class PlayerCtlUsable : public Component, public IInteractable {
    ENGINE_COMPONENT(PlayerCtlUsable, Component)

    int uses = 0;

    // A fixed layer and constant readiness leave the interactor no reason to refuse, so a missing
    // use must come from the controller.
    int Layer() const override { return 0; }
    bool Ready() const override { return true; }
    void Ready(bool) override {}
    void InteractWith(ICharacterController*) override { ++uses; }
};
ENGINE_REGISTER(PlayerCtlUsable)

// The boy's whole rig on his flat ground (top at y = 1, so he stands in the present): the core boy with
// the back and stairs skeletons, zones, climb and pick-up points, the interactor and the hand. He stands
// at x = 0 facing left; his box slides without friction.
class PlayerCtlScene : public testsupport::BoyScene {
protected:
    void SetUp() override {
        BoyScene::SetUp();
        buildBoy();
        // Gives the boy time to land and the triggers time to report, so tests start from a
        // standing boy.
        frames(20);
    }

    // Adds the parts that the core boy lacks and hands each one to the controller.
    void buildBoy() {
        const testsupport::CoreBoy core = testsupport::coreBoy(
            {{0, 1.5f, 0}, LayerMask::getMask({"Default", "Pushable", "Ladder", "NonBlockingGround"})});
        GameObject& p = *core.object;
        body = core.body;
        pc = core.pc;
        obstacle = core.obstacle;
        front = core.front;
        back = &skeletonRig(p, "Back", "boy_back");
        stairs = &skeletonRig(p, "Stairs", "boy_back");
        pc->animBack = back;
        pc->animStairs = stairs;
        GameObject& zd = child(p, "ZoneDetector", {0, 0});
        triggerBox(zd, {0.6f, 1});
        zd.addComponent<ScaleZoneManager>();
        zd.addComponent<SoundZoneManager>();
        pc->zoneDetector = &zd;
        // Placed to the left and above him because he starts facing left. It is a child, so it
        // moves with him and marks where a climb would take him.
        climbPoint = &child(p, "ClimbOn", {-0.8f, 1.2f}).transform();
        pc->climbOnObjectTransform = climbPoint;
        pc->pickUpTreshold = &child(p, "PickMark", {0, 0.2f});
        GameObject& i = child(p, "Interactor", {0, 0});
        // Reaches 0.75 to each side of the boy, which sets how near a thing must be for him to use
        // it.
        triggerBox(i, {1.5f, 1});
        pc->interactor = &i.addComponent<Interactor>();
        GameObject& h = child(p, "Hand", {-0.3f, 0});
        hand = &h.addComponent<CollectableManager>();
        throwPoint = &child(h, "Throw", {0, 0}).addComponent<ThrowManager>();
        pc->collectableManager = hand;
        // Switched on last, once the controller has all its references, so nothing starts with a
        // half-built rig.
        p.setActive(true);
    }

    // Something usable within the interactor's reach, sensed by the time this returns.
    PlayerCtlUsable& usableInReach() {
        GameObject& thing = GameObject::create("Usable");
        // With a width of 0.3 the thing spans x from -0.55 to -0.25, inside the interactor's reach
        // of 0.75.
        thing.transform().setPosition({-0.4f, 1.5f, 0});
        triggerBox(thing, {0.3f, 0.3f});
        auto& usable = thing.addComponent<PlayerCtlUsable>();
        frames(3);
        return usable;
    }
    // A scale zone of `scale` around the whole stretch the tests walk on.
    void scaleZone(float scale) {
        GameObject& z = GameObject::create("ScaleZone");
        // Ten wide around x = -1.5, the zone reaches from -6.5 to 3.5, so a boy who walks about 3
        // to the left stays in it.
        z.transform().setPosition({-1.5f, 2, 0});
        triggerBox(z, {10, 6});
        z.addComponent<ScaleZone>().scale = scale;
        frames(40);
        // The tests that follow compute with this scale, so it must have arrived in full. An
        // assertion of this kind ends only this helper, and the failure is recorded for the test.
        ASSERT_EQ(pc->scale, scale);
    }

    Vector3 position() const { return pc->Position(); }

    // A "Ladder" ledge to his left that he walks into; returns once the climb has begun.
    void walkIntoLedge() {
        // The block fills x from -3 to -2 and y from 1 to 2.2, so it stands on the ground as a
        // step higher than the boy's centre.
        block("Ledge", 10, {-2.5f, 1.6f}, {1, 1.2f});
        joystick->joystickInput = {-0.3f, 0};
        // The controller clears "interacts" when the climb takes over, which makes it the sign
        // that the climb has begun.
        ASSERT_TRUE(runUntil([&] { return !pc->interacts; }, 2));
        // The stick is released so that he does not walk on when the climb is over.
        joystick->joystickInput = {};
    }

    PlayerController* pc = nullptr;
    physics::Body2D* body = nullptr;
    Transform* obstacle = nullptr;
    Transform* climbPoint = nullptr;
    BaseAnimationControllerSkeleton* front = nullptr;
    BaseAnimationControllerSkeleton* back = nullptr;
    BaseAnimationControllerSkeleton* stairs = nullptr;
    CollectableManager* hand = nullptr;
    ThrowManager* throwPoint = nullptr;
};

// What stands where the obstacle circle looks when the boy moves.
enum class Ahead { Nothing, Wall, Pushable, NonBlockingStrip };

// The speed carries the direction as its sign, while the animation is the same for both sides.
struct MoveCase {
    float stickX;
    bool runAvailable;
    Ahead ahead;
    float speed;
    const char* anim;
};

// The test framework prints the case with this when a check fails. The names are indexed by the
// enum's value, so they must stay in the enum's order.
std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
    static const char* names[] = {"nothing", "wall", "pushable", "layer-19 strip"};
    return os << "stick " << c.stickX << (c.runAvailable ? ", may run, " : ", may not run, ")
              << names[static_cast<int>(c.ahead)] << " ahead";
}

class PlayerCtlGroundMove : public PlayerCtlScene, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PlayerCtlGroundMove, SpeedAndAnimationFollowStickAndWhatIsAhead) {
    const MoveCase& c = GetParam();
    // Just beyond the obstacle circle on the side he moves to, out of reach of his box.
    const float side = c.stickX < 0 ? -1.0f : 1.0f;
    // The block fills 0.5 to 1 on his side and stands on the ground at y = 1.
    const Vector2 center{side * 0.75f, 1.5f}, size{0.5f, 1};
    if (c.ahead == Ahead::Wall) block("Wall", 0, center, size);
    if (c.ahead == Ahead::Pushable) block("Crate", 9, center, size);
    if (c.ahead == Ahead::NonBlockingStrip) block("Strip", 19, center, size);
    pc->runAvailable = c.runAvailable;
    joystick->joystickInput = {c.stickX, 0};
    // Long enough for the controller to sense what is ahead and for speed and animation to settle.
    frames(25);
    EXPECT_FLOAT_EQ(body->velocity().x, c.speed);
    EXPECT_EQ(playing(*front), c.anim);
}

// Each kind of obstacle is tried with four stick positions, with and without leave to run. Below
// 0.5 he walks at 1.5; above it he runs at 2, or walks if he may not run. Exactly 0.5 belongs to
// neither and leaves him standing. A wall stops him, a pushable block gives 0.5 in the stick's
// direction, and the layer-19 strip changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerCtlGroundMove,
    ::testing::Values(
        MoveCase{0.49f, true, Ahead::Nothing, 1.5f, "walk"}, MoveCase{0.5f, true, Ahead::Nothing, 0, "idle"},
        MoveCase{0.51f, true, Ahead::Nothing, 2, "run"}, MoveCase{-0.51f, true, Ahead::Nothing, -2, "run"},
        MoveCase{0.49f, false, Ahead::Nothing, 1.5f, "walk"},
        MoveCase{0.5f, false, Ahead::Nothing, 0, "idle"},
        MoveCase{0.51f, false, Ahead::Nothing, 1.5f, "walk"},
        MoveCase{-0.51f, false, Ahead::Nothing, -1.5f, "walk"}, MoveCase{0.49f, true, Ahead::Wall, 0, "idle"},
        MoveCase{0.5f, true, Ahead::Wall, 0, "idle"}, MoveCase{0.51f, true, Ahead::Wall, 0, "idle"},
        MoveCase{-0.51f, true, Ahead::Wall, 0, "idle"}, MoveCase{0.49f, false, Ahead::Wall, 0, "idle"},
        MoveCase{0.5f, false, Ahead::Wall, 0, "idle"}, MoveCase{0.51f, false, Ahead::Wall, 0, "idle"},
        MoveCase{-0.51f, false, Ahead::Wall, 0, "idle"}, MoveCase{0.49f, true, Ahead::Pushable, 0.5f, "push"},
        MoveCase{0.5f, true, Ahead::Pushable, 0, "idle"},
        MoveCase{0.51f, true, Ahead::Pushable, 0.5f, "push"},
        MoveCase{-0.51f, true, Ahead::Pushable, -0.5f, "push"},
        MoveCase{0.49f, false, Ahead::Pushable, 0.5f, "push"},
        MoveCase{0.5f, false, Ahead::Pushable, 0, "idle"},
        MoveCase{0.51f, false, Ahead::Pushable, 0.5f, "push"},
        MoveCase{-0.51f, false, Ahead::Pushable, -0.5f, "push"},
        MoveCase{0.49f, true, Ahead::NonBlockingStrip, 1.5f, "walk"},
        MoveCase{0.5f, true, Ahead::NonBlockingStrip, 0, "idle"},
        MoveCase{0.51f, true, Ahead::NonBlockingStrip, 2, "run"},
        MoveCase{-0.51f, true, Ahead::NonBlockingStrip, -2, "run"},
        MoveCase{0.49f, false, Ahead::NonBlockingStrip, 1.5f, "walk"},
        MoveCase{0.5f, false, Ahead::NonBlockingStrip, 0, "idle"},
        MoveCase{0.51f, false, Ahead::NonBlockingStrip, 1.5f, "walk"},
        MoveCase{-0.51f, false, Ahead::NonBlockingStrip, -1.5f, "walk"}));

// The lamp alters the name only while the front skeleton is visible: "_light" for a lamp that is
// lit, "_nolamp" for a boy without one, and the plain name for a lamp that is off.
TEST_F(PlayerCtlScene, AnimationNamesCarryTheLampVariantOfTheFrontView) {
    struct Case {
        const char* name;
        bool lampOwned;
        bool lampOn;
        bool frontShown;
        const char* expected;
    };
    // An empty name and "<None>" both give "<None>" with no ending added, so the marker for no
    // animation never turns into the name of one.
    const Case cases[] = {
        {"walk", true, true, true, "walk_light"},    {"walk", true, false, true, "walk"},
        {"walk", false, false, true, "walk_nolamp"}, {"walk", true, true, false, "walk"},
        {"walk", false, false, false, "walk"},       {"", true, true, true, "<None>"},
        {"<None>", true, true, true, "<None>"},      {"<None>", false, false, false, "<None>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.lampOwned ? " owned" : " no lamp") +
                     (c.lampOn ? " on" : " off") + (c.frontShown ? " front" : " back"));
        pc->setLamp(c.lampOwned);
        gm->SetLampState(c.lampOn);
        // Sets the visibility directly, without a real change of view, because the name depends on
        // whether the front skeleton is shown.
        front->SetVisible(c.frontShown);
        EXPECT_EQ(pc->GetAnimName(c.name), c.expected);
    }
}

struct FallCase {
    // How far he is lifted above his standing place before he falls.
    float height;
    // The drag that brakes the fall once it is faster than 11 units/s; 0 for none.
    float brake;
    bool dies;
};

std::ostream& operator<<(std::ostream& os, const FallCase& c) {
    return os << "fall of " << c.height << ", braked by " << c.brake;
}

class PlayerCtlFall : public PlayerCtlScene, public ::testing::WithParamInterface<FallCase> {};

// Lifts the boy and watches the whole fall. The braked case tells two rules apart: a limit on the
// fastest speed ever reached would kill him, while a minimum that fades as he slows down lets him
// live.
TEST_P(PlayerCtlFall, ALandingKillsOnlyWhenTheDecayingMinimumOfTheFallSpeedIsBelowMinusTen) {
    const FallCase& c = GetParam();
    pc->SetPosition(position() + Vector3{0, c.height, 0});
    float fastest = 0, landing = 0;
    bool flew = false;
    ASSERT_TRUE(runUntil(
        [&] {
            // Right after the lift he may not yet count as flying. Without this memory the wait
            // could end at once, before the fall has begun.
            flew = flew || pc->isFlying;
            // Overwritten at each check, so after the wait it holds the vertical speed seen at the
            // last one.
            landing = body->velocity().y;
            // The test for zero drag makes this happen once, so the recorded minimum is the one
            // from the moment when braking starts.
            if (c.brake > 0 && body->linearDrag == 0 && landing < -11) {
                fastest = pc->minflyspeed;
                body->linearDrag = c.brake;
            }
            return flew && !pc->isFlying;
        },
        4));
    // Leaves time for the landing to be judged and for a death to take effect.
    frames(2);
    EXPECT_EQ(pc->IsDead(), c.dies);
    // A dead boy's body is taken out of the simulation, so this must be the opposite of dying.
    EXPECT_EQ(body->simulated, !c.dies);
    if (c.brake > 0) {
        EXPECT_LT(fastest, -10) << "the fall had been fast enough to kill";
        EXPECT_GT(landing, -10) << "but it was slow at the landing";
    }
}

// Heights 4 and 7 lie on either side of the deadly limit. The third fall is twice as high as the
// deadly one, and he survives it only because a drag of 3 slows him before the ground.
INSTANTIATE_TEST_SUITE_P(Table, PlayerCtlFall,
                         ::testing::Values(FallCase{4, 0, false}, FallCase{7, 0, true},
                                           FallCase{14, 3, false}));

class PlayerCtlSlaveWalk : public PlayerCtlScene, public ::testing::WithParamInterface<float> {};

TEST_P(PlayerCtlSlaveWalk, ArrivesOnTheTargetOnceAtWalkingSpeedTimesTheZoneScale) {
    const float zoneScale = GetParam();
    if (zoneScale != 1) scaleZone(zoneScale);
    // 3.03 is no whole number of physics steps at scale 2 (0.06 each): the boy passes the target at
    // 0.03 on either side, farther than the frame test (about 0.024 at 90 frames per second) allows.
    const Vector3 target = position() + Vector3{-3.03f, 0, 0};
    int arrivals = 0;
    // He is taken over before moveTo, so the joystick does not steer him during the walk.
    pc->SetSlave(nullptr);
    pc->moveTo(target, [&] { ++arrivals; });
    const float started = Time::time();
    ASSERT_TRUE(runUntil([&] { return arrivals > 0; }, 4));
    EXPECT_NEAR(Time::time() - started, 3.03f / (pc->walkSpeed * zoneScale), 0.05f);
    // Runs on after the arrival to show that the callback does not come again and that he does not
    // drift away from the target.
    frames(30);
    EXPECT_EQ(arrivals, 1);
    // Steps seldom end on the target itself, so an equal position means that he is placed on it at
    // arrival.
    EXPECT_FLOAT_EQ(position().x, target.x);
    EXPECT_FLOAT_EQ(position().y, target.y);
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_EQ(playing(*front), "idle");
    EXPECT_EQ(pc->CurrentDir(), Direction::Left);
}

INSTANTIATE_TEST_SUITE_P(ZoneScale, PlayerCtlSlaveWalk, ::testing::Values(1.0f, 2.0f));

// Compares a free boy, a slaved one and one who has just been freed, with the same thing in reach
// throughout.
TEST_F(PlayerCtlScene, AnInteractPressInTheFrameOfSetFreeIsIgnoredAndUsedInTheNext) {
    PlayerCtlUsable& usable = usableInReach();

    input->isInteracting = true;
    frames(1);
    EXPECT_EQ(usable.uses, 1) << "a free boy uses it at once";
    input->isInteracting = false;

    // Taken over for a while (his body kinematic through several physics steps) and handed back.
    pc->SetSlave(nullptr);
    // The flag stays set from here on, so one unbroken press is seen while he is slaved, in the
    // frame of SetFree and in the frame after it.
    input->isInteracting = true;
    frames(20);
    EXPECT_EQ(usable.uses, 1) << "a slaved boy uses nothing";
    pc->SetFree();
    frames(1);
    EXPECT_EQ(usable.uses, 1) << "the press of the frame of SetFree is ignored";
    frames(1);
    EXPECT_EQ(usable.uses, 2) << "and used a frame later: the interactor still senses the thing";
}

// Closes one condition at a time while the press is held. The single use at the end shows that the
// thing was in reach and the press alive all along, so the zeros before it come from the
// conditions.
TEST_F(PlayerCtlScene, AnInteractPressUsesNothingWhileTheBoyMayNotInteract) {
    PlayerCtlUsable& usable = usableInReach();
    input->isInteracting = true;
    gm->InPresent(false);
    frames(1);
    EXPECT_EQ(usable.uses, 0) << "he stands in the layer that is not shown";
    gm->InPresent(true);
    pc->interacts = false;
    frames(1);
    EXPECT_EQ(usable.uses, 0) << "he is busy";
    // Both conditions are open again, and the press that was never released now works.
    pc->interacts = true;
    frames(1);
    EXPECT_EQ(usable.uses, 1);
}

// Death is checked in two parts: what has changed after one frame, and the reload that comes
// later.
TEST_F(PlayerCtlScene, DeathStopsTheBodySlowsTimeAndReloadsSixSecondsOfGameTimeLater) {
    GameObject& e = GameObject::create("Engine");
    e.setTag("GameController");
    auto& gc = e.addComponent<GameController>();
    pc->Death();
    frames(1);
    EXPECT_FALSE(body->simulated);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
    EXPECT_TRUE(front->isVisible());
    EXPECT_EQ(playing(*front), "dead");
    // The death animation must play once and then hold, since he stays dead until the reload.
    EXPECT_FALSE(front->skeleton()->state()->current(0)->loop);
    const float diedAt = Time::time();

    ASSERT_TRUE(runUntil([&] { return gc.prepare; }, 10));
    // The wait is measured in game time, which runs at 0.7, so 6 seconds of it take about 8.6
    // seconds of real time. The tolerance is one slowed frame, because the end can be noticed only
    // on a frame.
    EXPECT_NEAR(Time::time() - diedAt, 6, 0.7f / Fps + 1e-3f);
    EXPECT_TRUE(gc.loadcheckpoint) << "an empty scene name reloads from the checkpoint";
    // Time stands still while the reload is being prepared.
    EXPECT_EQ(Time::timeScale(), 0);
}

// The climb is used to bring him into the back view. He dies in the middle of it, so the change to
// the front skeleton must come from the death and not from the end of the climb.
TEST_F(PlayerCtlScene, DeathInTheBackViewShowsTheFrontSkeleton) {
    walkIntoLedge();
    ASSERT_FALSE(pc->FrontView());
    pc->Death();
    frames(1);
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_FALSE(stairs->isVisible());
    EXPECT_EQ(playing(*front), "dead");
}

TEST_F(PlayerCtlScene, TurningMirrorsTheChildrenButNotTheScaleOfTheArmatures) {
    pc->SetDir(Direction::Right);
    EXPECT_FLOAT_EQ(obstacle->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(obstacle->localScale().x, -1);
    EXPECT_FLOAT_EQ(hand->transform().localPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(front->transform().localScale().x, 1);
    EXPECT_TRUE(front->skeleton()->skeleton()->flipX());
    EXPECT_EQ(pc->CurrentDir(), Direction::Right);

    // Mirroring a second time would put the point back at -0.5, so a call with the same direction
    // must do nothing.
    pc->SetDir(Direction::Right);
    EXPECT_FLOAT_EQ(obstacle->localPosition().x, 0.5f) << "facing the same way again changes nothing";

    pc->SetDir(Direction::Left);
    EXPECT_FLOAT_EQ(obstacle->localPosition().x, -0.5f);
    EXPECT_FLOAT_EQ(obstacle->localScale().x, 1);
    EXPECT_FALSE(front->skeleton()->skeleton()->flipX());
}

class PlayerCtlZoneScale : public PlayerCtlScene,
                           public ::testing::WithParamInterface<std::tuple<float, float, const char*>> {};

// A scale zone changes three things together: the size of the boy and his skeletons, the skin, and
// the factor by which his jump speed is multiplied.
TEST_P(PlayerCtlZoneScale, SetsTheSizeTheSkinAndTheTakeOffSpeed) {
    const auto [zoneScale, takeOff, skin] = GetParam();
    scaleZone(zoneScale);
    const Vector3 expected{zoneScale, zoneScale, 1};
    EXPECT_EQ(pc->transform().localScale(), expected);
    for (const BaseAnimationControllerSkeleton* a : {front, back, stairs})
        EXPECT_EQ(a->transform().localScale(), expected) << a->name();
    EXPECT_EQ(front->skeleton()->skeleton()->skinName(), skin);
    // The jump below starts from the ground, so the speed check means something only if he stands.
    ASSERT_TRUE(pc->IsGrounded());
    input->isJumping = true;
    frames(1);
    // Read after a single frame, while the speed is still the one he took off with.
    EXPECT_FLOAT_EQ(body->velocity().y, takeOff * pc->jumpSpeed);
}

// The factors fit 1 + (scale - 1) / 2, kept between 1 and 1.5: scale 1.5 gives 1.25, scale 3 would
// give 2 and is held at 1.5, and 0.8 would give 0.9 and is raised to 1. The skin is large at 2 and
// 3 and small at 1.5 and 0.8.
INSTANTIATE_TEST_SUITE_P(Table, PlayerCtlZoneScale,
                         ::testing::Values(std::make_tuple(2.0f, 1.5f, "large"),
                                           std::make_tuple(3.0f, 1.5f, "large"),
                                           std::make_tuple(1.5f, 1.25f, "small"),
                                           std::make_tuple(0.8f, 1.0f, "small")));

class PlayerCtlLedge : public PlayerCtlScene, public ::testing::WithParamInterface<bool> {};

// Runs the same climb twice. In the second run he is moved down to the other time layer halfway,
// and the climb must then end without pulling him back to the ledge.
TEST_P(PlayerCtlLedge, TheClimbEndsOnTheLedgeUnlessHisTimeLayerChangedMeanwhile) {
    const bool jumpsToThePast = GetParam();
    // Lit beforehand, so that both its going out and its return can be seen.
    gm->SetLampState(true);
    walkIntoLedge();
    EXPECT_FALSE(pc->FrontView());
    EXPECT_TRUE(back->isVisible());
    EXPECT_FALSE(front->isVisible());
    EXPECT_FALSE(gm->isLampOn) << "the lamp is off while he climbs";
    frames(1);
    EXPECT_EQ(playing(*back), "newAnimation_duplication1");

    frames(27);
    // Ten units down takes him below y = 0, out of the layer in which the climb began.
    if (jumpsToThePast) pc->SetPosition(position() + Vector3{0, -10, 0});
    Vector3 climbTo;
    ASSERT_TRUE(runUntil(
        [&] {
            // The climb point is his child and moves when he does, so its place is noted only
            // while he is still busy. The last value is the one from just before the climb ended.
            if (!pc->interacts) climbTo = climbPoint->position();
            return pc->interacts;
        },
        3));
    if (jumpsToThePast) {
        EXPECT_LT(position().y, 0);
        EXPECT_GT(Vector3::distance(position(), climbTo), 1) << "the end point belongs to the layer he left";
    } else {
        EXPECT_NEAR(Vector3::distance(position(), climbTo), 0, 1e-3f);
    }
    EXPECT_TRUE(pc->FrontView());
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(gm->isLampOn) << "the lamp is lit again";
    // These checks need the ledge under his feet, so they apply only to the climb that was not
    // interrupted.
    if (!jumpsToThePast) {
        frames(5);
        EXPECT_EQ(playing(*back), "idle");
        EXPECT_TRUE(pc->canInteract());
        EXPECT_TRUE(pc->IsGrounded()) << "he stands on the ledge";
    }
}

INSTANTIATE_TEST_SUITE_P(TimeLayer, PlayerCtlLedge, ::testing::Values(false, true));

class PlayerCtlPickUp : public PlayerCtlScene,
                        public ::testing::WithParamInterface<std::tuple<float, const char*>> {};

TEST_P(PlayerCtlPickUp, BendsByTheItemsHeightAndHandsItOverHalfASecondLater) {
    // The item's height is compared with the mark at 1.7: at 1.2 he bends down with "pick", and at
    // 2.2 he reaches up with "pick_table".
    const auto [height, anim] = GetParam();
    GameObject& item = GameObject::create("Item");
    item.transform().setPosition({-0.5f, height, 0});
    auto& collectable = item.addComponent<Collectable>();
    int completions = 0;
    pc->PerformActionOnTarget("PICKUP", &item, [&] { ++completions; });
    frames(1);
    EXPECT_EQ(playing(*front), anim);
    EXPECT_FALSE(pc->interacts);
    // Checks at 0.4 and 0.6 seconds enclose the moment of the hand-over. The multiplication comes
    // first because 4 / 10 in whole numbers would be 0.
    frames(Fps * 4 / 10);
    EXPECT_EQ(hand->Item(), nullptr);
    frames(Fps * 2 / 10);
    EXPECT_EQ(hand->HeldCollectable(), &collectable);
    EXPECT_EQ(item.transform().parent(), &throwPoint->transform());
    // He is free again by the time the item is in his hand.
    EXPECT_TRUE(pc->interacts);
    // A further second shows that the completion is reported once and not repeated.
    frames(Fps);
    EXPECT_EQ(completions, 1);
}

// The mark stands at y = 1.7.
INSTANTIATE_TEST_SUITE_P(Height, PlayerCtlPickUp,
                         ::testing::Values(std::make_tuple(1.2f, "pick"),
                                           std::make_tuple(2.2f, "pick_table")));

// The hand-over is due half a second after the bend begins, so a death at 0.2 seconds must cancel
// it. The item then stays without a parent and the hand stays empty.
TEST_F(PlayerCtlScene, ABoyWhoDiesWhileBendingDownHandsNothingOver) {
    GameObject& item = GameObject::create("Item");
    item.transform().setPosition({-0.5f, 1.2f, 0});
    item.addComponent<Collectable>();
    // No completion callback is given here, so the action has to work without one.
    pc->PerformActionOnTarget("pickUp", &item, nullptr);
    frames(Fps / 5);
    pc->Death();
    // Death slows time to 0.7, so this second adds about 0.7 seconds of game time to the first
    // 0.2, still well past the moment of the hand-over.
    frames(Fps);
    EXPECT_EQ(hand->Item(), nullptr);
    EXPECT_EQ(item.transform().parent(), nullptr);
    EXPECT_FALSE(pc->interacts);
}

} // namespace
