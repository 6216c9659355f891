/*
 * Checks which enter, stay and exit callbacks the physics module sends, to which objects and in
 * what order. Tests build overlapping or falling boxes, run some frames so that contacts form,
 * clear the shared trace, make one change and compare the lines that follow. Order matters
 * throughout: a pair is named with the earlier created collider first, so the order of creation in
 * a test decides the expected text. Later groups cover removal, sleeping, scene unloading, body
 * type switches and moving a body under another one.
 */
#include "PhysicsFixture.h"

#include "engine/core/Objects.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using namespace engine::physics;
using physicstest::enterAndExit;
using physicstest::trace;
using Strings = std::vector<std::string>;

namespace {

// One row of the table. `after` is compared only when `change` is set, so rows without a change
// leave it empty.
struct TriggerCase {
    const char* name;
    // Builds the objects; returns what `change` needs.
    std::function<void(physicstest::PhysicsTest&)> build;
    std::function<void()> change; // after the first frames; null for none
    Strings before;               // enters and exits after the first frames
    Strings after;                // and after the change and a few more frames
};

class TriggerTable : public physicstest::PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

BoxCollider2D& boxOfName(const char* name) { return *find(name)->getComponent<BoxCollider2D>(); }

// The trace is cleared between the two checks, so `after` lists only what the change caused and
// does not repeat the first enters.
TEST_P(TriggerTable, EntersAndExits) {
    const TriggerCase& c = GetParam();
    c.build(*this);
    // Thirty frames of 1/90 s make a third of a second, which the falling body needs to reach its
    // trigger; the other rows overlap from the start.
    frames(30);
    EXPECT_EQ(enterAndExit(), c.before);
    if (c.change) {
        trace().clear();
        c.change();
        frames(3);
        EXPECT_EQ(enterAndExit(), c.after);
    }
}

// Trigger T at the origin, then a kinematic body K overlapping it.
void triggerAndKinematic(physicstest::PhysicsTest& t) {
    // T covers x from -0.5 to 0.5 and K from 0 to 1. T is created first and so leads in the
    // expected lines.
    t.box("T", {0, 0}, std::nullopt, true);
    t.box("K", {0.5f, 0}, BodyType::Kinematic);
}

const Strings bothEnter{"T:triggerEnter:K", "K:triggerEnter:T"};

// The rows differ in who hears the exit. When a component is disabled, made solid or its body
// stops simulating, both objects hear it. When K's whole object is deactivated or destroyed, only
// T does, because K can no longer receive callbacks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTable,
    ::testing::Values(
        TriggerCase{"StaticTriggerSensesKinematicBody", triggerAndKinematic, nullptr, bothEnter, {}},
        TriggerCase{"KinematicTriggerSensesStaticCollider",
                    [](physicstest::PhysicsTest& t) {
                        t.box("S", {0, 0}, std::nullopt);
                        t.box("K", {0.5f, 0}, BodyType::Kinematic, true);
                    },
                    nullptr,
                    Strings{"S:triggerEnter:K", "K:triggerEnter:S"},
                    {}},
        TriggerCase{"DynamicBodyFallsIntoStaticTrigger",
                    [](physicstest::PhysicsTest& t) {
                        t.box("T", {0, 0}, std::nullopt, true);
                        // D's lower side starts at y = 1 and the trigger's top is at 0.5, so the
                        // body must fall half a unit before the enters are sent.
                        t.box("D", {0, 1.5f}, BodyType::Dynamic);
                    },
                    nullptr,
                    Strings{"T:triggerEnter:D", "D:triggerEnter:T"},
                    {}},
        TriggerCase{"TwoStaticCollidersSenseNothing",
                    [](physicstest::PhysicsTest& t) {
                        // These boxes overlap just as in the first row, but neither has a body. A
                        // pair needs at least one body to be sensed, even if one side is a
                        // trigger.
                        t.box("T", {0, 0}, std::nullopt, true);
                        t.box("S", {0.5f, 0}, std::nullopt);
                    },
                    nullptr,
                    Strings{},
                    {}},
        TriggerCase{"TriggerDisabledWhileOverlapped", triggerAndKinematic,
                    [] { boxOfName("T").setEnabled(false); }, bothEnter,
                    Strings{"T:triggerExit:K", "K:triggerExit:T"}},
        TriggerCase{"ObjectDeactivated", triggerAndKinematic, [] { find("K")->setActive(false); }, bothEnter,
                    Strings{"T:triggerExit:K"}},
        TriggerCase{"ObjectDestroyed", triggerAndKinematic, [] { destroyImmediate(*find("K")); }, bothEnter,
                    Strings{"T:triggerExit:K"}},
        TriggerCase{"MadeSolid", triggerAndKinematic, [] { boxOfName("T").isTrigger = false; }, bothEnter,
                    Strings{"T:triggerExit:K", "K:triggerExit:T"}},
        TriggerCase{"BodyNoLongerSimulated", triggerAndKinematic,
                    [] { find("K")->getComponent<Body2D>()->simulated = false; }, bothEnter,
                    Strings{"T:triggerExit:K", "K:triggerExit:T"}},
        TriggerCase{"TeleportedByTransformWrite",
                    [](physicstest::PhysicsTest& t) {
                        triggerAndKinematic(t);
                        // U is created after K, so K leads in their pair, whereas T leads in its
                        // own pair with K.
                        t.box("U", {10, 0}, std::nullopt, true);
                    },
                    [] {
                        // The new place overlaps U, which covers 9.5 to 10.5, and is far from T.
                        // One write must therefore end one pair and begin another.
                        find("K")->transform().setPosition({10.2f, 0, 0});
                    },
                    bothEnter,
                    Strings{"T:triggerExit:K", "K:triggerExit:T", "K:triggerEnter:U", "U:triggerEnter:K"}}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

using Triggers = physicstest::PhysicsTest;

// The body sits on the parent and the collider on its child, so one landing has to reach three
// probes: the ground's, the child's and the parent's. Only the parent's probe also notes updates,
// which puts the contacts in their place within the frame.
TEST_F(Triggers, CallbacksGoToTheColliderAndBodyObjectsAfterTheFixedUpdate) {
    box("Ground", {0, 0}, std::nullopt, false, {10, 1});
    GameObject& parent = GameObject::create("Parent");
    parent.transform().setPosition({0, 1.2f, 0});
    parent.addComponent<Body2D>();
    auto& parentProbe = parent.addComponent<physicstest::Probe>();
    parentProbe.label = "Parent";
    parentProbe.noteFixedUpdate = true;
    GameObject& child = GameObject::create("Child");
    child.transform().setParent(&parent.transform(), false);
    child.addComponent<BoxCollider2D>();
    child.addComponent<physicstest::Probe>().label = "Child";
    // The trace is cleared before each single frame, so after the loop it holds just the frame of
    // the landing. Three enters end the loop, one per probe; 60 frames are the limit if the box
    // never lands. The update lines do not count, since enterAndExit() drops them.
    for (int i = 0; i < 60 && enterAndExit().size() < 3; ++i) {
        trace().clear();
        frames(1);
    }
    // The enter follows the fixed update of its step and comes before the frame's update.
    Strings expected{"Parent:fixedUpdate", "Ground:collisionEnter:Child", "Child:collisionEnter:Ground",
                     "Parent:collisionEnter:Ground", "Parent:update"};
    Strings got;
    for (const std::string& s : trace())
        if (s.find("Stay") == std::string::npos) got.push_back(s);
    ASSERT_GE(got.size(), expected.size());
    // Only the tail is compared, so earlier lines in the same frame are allowed. The size check
    // above must come first, or the start iterator would lie before the beginning of the list.
    EXPECT_EQ(Strings(got.end() - static_cast<std::ptrdiff_t>(expected.size()), got.end()), expected);

    const physicstest::SeenCollision& hit = child.getComponent<physicstest::Probe>()->collisions.at(0);
    EXPECT_EQ(hit.collider, "Ground");
    // From the receiver's side, `collider` and `body` belong to the object that was hit, while
    // `otherCollider` and `otherBody` are the receiver's own. The ground has no body, so `body` is
    // null.
    EXPECT_EQ(hit.otherCollider.get(), child.getComponent<BoxCollider2D>());
    EXPECT_EQ(hit.otherBody.get(), parent.getComponent<Body2D>());
    EXPECT_EQ(hit.body.get(), nullptr);
    ASSERT_GT(hit.contacts.size(), 0u);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3) << "the normal points towards the receiver";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 0) << "the ground seen from the falling box moves up";
    const physicstest::SeenCollision& seen =
        find("Ground")->getComponent<physicstest::Probe>()->collisions.at(0);
    // The ground gets the same contact with the normal reversed, pointing down towards itself.
    EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3);

    trace().clear();
    const float before = Time::fixedTime();
    frames(6);
    // Six frames last about 0.067 s and hold three or four steps of 0.02 s, depending on where
    // they start, so the count is taken from the clock. Rounding keeps a small float error from
    // losing a step.
    const long steps = std::lround((Time::fixedTime() - before) / Time::fixedDeltaTime());
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Child:collisionStay:Ground"), steps)
        << "one stay per step";
}

TEST_F(Triggers, PairsAreDeliveredInCreationOrderWithExitsBeforeEnters) {
    box("A", {0, 0}, std::nullopt, true);
    box("B", {20, 0}, std::nullopt, true);
    // K covers y from 0 to 1 and L from -1 to 0, so both overlap A. They also meet at y = 0, but
    // two solid kinematic bodies report nothing to each other.
    GameObject& k = box("K", {0, 0.5f}, BodyType::Kinematic);
    box("L", {0, -0.5f}, BodyType::Kinematic);
    frames(2);
    EXPECT_EQ(enterAndExit(),
              (Strings{"A:triggerEnter:K", "K:triggerEnter:A", "A:triggerEnter:L", "L:triggerEnter:A"}));
    trace().clear();
    // K leaves A and lands on B while L stays, so no line about L may appear.
    k.transform().setPosition({20, 0, 0});
    frames(2); // two frames of 1/90 s hold at least one fixed step of 0.02 s
    EXPECT_EQ(enterAndExit(),
              (Strings{"A:triggerExit:K", "K:triggerExit:A", "B:triggerEnter:K", "K:triggerEnter:B"}));
}

TEST_F(Triggers, LayersThatDoNotCollideSenseNothing) {
    box("T", {0, 0}, std::nullopt, true, {1, 1}, LayerMask::nameToLayer("Ghost"));
    GameObject& k = box("K", {0, 0}, BodyType::Kinematic, false, {1, 1}, LayerMask::nameToLayer("Player"));
    frames(2);
    EXPECT_EQ(enterAndExit(), Strings{});
    // Nothing moves here. The layer change alone must make the existing overlap count, so the pair
    // is tested again without new motion.
    k.setLayer(0);
    frames(2);
    EXPECT_EQ(enterAndExit(), (Strings{"T:triggerEnter:K", "K:triggerEnter:T"}));
}

TEST_F(Triggers, ACallbackThatDisablesAColliderStopsItsLaterCallbacks) {
    struct Disabler : physicstest::Probe {
        void onTriggerEnter(Collider2D& other) override {
            // The note has to come before the disabling: setEnabled(false) sends the exits at
            // once, and they would otherwise stand in the trace ahead of this enter.
            Probe::onTriggerEnter(other);
            other.setEnabled(false);
        }
    };
    GameObject& t = GameObject::create("T");
    t.addComponent<BoxCollider2D>().isTrigger = true;
    auto* disabler = new Disabler();
    disabler->label = "T";
    // The local struct has no registration of its own, so it is added under Probe's type.
    t.addComponent(physicstest::Probe::staticType(), disabler);
    box("K", {0.2f, 0}, BodyType::Kinematic);
    frames(3);
    // K's enter was still due when K was disabled and is dropped. The exits still go to both
    // sides, so K hears an exit without having heard an enter.
    EXPECT_EQ(enterAndExit(), (Strings{"T:triggerEnter:K", "T:triggerExit:K", "K:triggerExit:T"}));
}

} // namespace

namespace {

using Contacts = physicstest::PhysicsTest;

const Strings kAgainstAAndB{"A:triggerExit:K", "K:triggerExit:A", "K:triggerExit:B", "B:triggerExit:K"};

TEST_F(Contacts, ARemovedColliderEndsAllItsPairsAtOnceAndComesBackInItsPlace) {
    // K comes second of the pair with A and first of the pair with B.
    box("A", {0, 0}, std::nullopt, true);
    // Two units wide, K covers -0.5 to 1.5 and so overlaps A and B at once. A and B have no bodies
    // and form no pair with each other.
    GameObject& k = box("K", {0.5f, 0}, BodyType::Kinematic, false, {2, 1});
    box("B", {1, 0}, std::nullopt, true);
    frames(2);
    // Two pairs with two receivers each make four enters.
    ASSERT_EQ(enterAndExit().size(), 4u);
    trace().clear();
    boxOf(k).setEnabled(false);
    // No frame runs between the disabling and this check, which proves that the exits do not wait
    // for the next step. The trace is then left uncleared, so a repeat would show up below.
    EXPECT_EQ(trace(), kAgainstAAndB) << "sent from onDisable, in pair order";
    EXPECT_FALSE(boxOf(*find("A")).isTouching(boxOf(k)));
    frames(3);
    EXPECT_EQ(enterAndExit(), kAgainstAAndB) << "no second exit after the step";
    trace().clear();
    boxOf(k).setEnabled(true);
    frames(2);
    // K keeps its rank between A and B. Had it been moved to the end on enabling, the second pair
    // would read with B first.
    EXPECT_EQ(enterAndExit(),
              (Strings{"A:triggerEnter:K", "K:triggerEnter:A", "K:triggerEnter:B", "B:triggerEnter:K"}));
    EXPECT_TRUE(boxOf(k).isTouching(boxOf(*find("B"))));
}

TEST_F(Contacts, DestroyingManyTouchingCollidersEndsEachPairOnceAndLeavesTheRest) {
    GameObject& ground = box("Ground", {0, 0}, std::nullopt, false, {40, 1});
    std::vector<GameObject*> crates;
    // The crates stand at x = -19, -17 and so on up to 19, one unit apart, and their lower sides
    // rest on the ground's top at 0.5. They touch the ground but not each other.
    for (int i = 0; i < 20; ++i)
        crates.push_back(
            &box("C" + std::to_string(i), {-19.0f + 2.0f * static_cast<float>(i), 1}, BodyType::Dynamic));
    frames(10);
    for (GameObject* c : crates) ASSERT_TRUE(boxOf(*c).isTouching(boxOf(ground))) << c->name();
    trace().clear();
    // Destroys the even crates. Their entries in the list must not be used afterwards; the loops
    // below read only the odd ones.
    for (std::size_t i = 0; i < crates.size(); i += 2) destroyImmediate(*crates[i]);
    frames(5);
    Strings expected;
    // A destroyed crate hears nothing, so each pair gives one line, from the ground, in creation
    // order.
    for (std::size_t i = 0; i < crates.size(); i += 2)
        expected.push_back("Ground:collisionExit:C" + std::to_string(i));
    EXPECT_EQ(enterAndExit(), expected);
    for (std::size_t i = 1; i < crates.size(); i += 2) {
        EXPECT_TRUE(boxOf(*crates[i]).isTouching(boxOf(ground))) << i;
        EXPECT_NE(std::find(trace().begin(), trace().end(), "Ground:collisionStay:C" + std::to_string(i)),
                  trace().end());
    }
}

TEST_F(Contacts, AListenerJoiningATouchingPairHearsItsNextStays) {
    GameObject& ground = GameObject::create("Ground");
    ground.addComponent<BoxCollider2D>().size = {10, 1};
    GameObject& holder = GameObject::create("Holder");
    holder.addComponent<Body2D>();
    GameObject& crate = GameObject::create("Crate");
    crate.transform().setParent(&holder.transform(), false);
    // The crate's lower side is at 0.45 and the ground's top at 0.5, so they touch from the start,
    // while no probe exists yet to hear the enter.
    crate.transform().setLocalPosition({0, 0.95f, 0});
    crate.addComponent<BoxCollider2D>();
    frames(5);
    ASSERT_TRUE(ground.getComponent<BoxCollider2D>()->isTouching(*crate.getComponent<BoxCollider2D>()));
    // The probes join late, so they can only hear stays. Receivers must be looked up anew and not
    // fixed when the pair began.
    ground.addComponent<physicstest::Probe>().label = "Ground";
    holder.addComponent<physicstest::Probe>().label = "Holder";
    frames(1);
    EXPECT_NE(std::find(trace().begin(), trace().end(), "Ground:collisionStay:Crate"), trace().end())
        << "on the collider's object";
    EXPECT_NE(std::find(trace().begin(), trace().end(), "Holder:collisionStay:Ground"), trace().end())
        << "on the body's object";
}

TEST_F(Contacts, ASleepingBodyKeepsItsPoseItsStaysAndTheirPoints) {
    GameObject& ground = box("Ground", {0, 0}, std::nullopt, false, {10, 1});
    GameObject& d = box("D", {0, 1.2f}, BodyType::Dynamic);
    // The box drops 0.2 and then needs time to come to rest; 300 frames, a little over three
    // seconds, are the limit.
    for (int i = 0; i < 300 && !bodyOf(d).isSleeping(); ++i) frames(1);
    ASSERT_TRUE(bodyOf(d).isSleeping());
    // Compared exactly, without tolerance: the transform must hold the body's final pose, not one
    // from a step earlier.
    EXPECT_EQ(d.transform().position().y, bodyOf(d).position().y)
        << "the last step before sleep was written back";
    auto& probe = *d.getComponent<physicstest::Probe>();
    probe.stayContacts.clear();
    trace().clear();
    const float before = Time::fixedTime();
    frames(10);
    const long steps = std::lround((Time::fixedTime() - before) / Time::fixedDeltaTime());
    EXPECT_EQ(static_cast<long>(probe.stayContacts.size()), steps) << "one stay per step while asleep";
    // An empty contact list would show that the points were lost when the body fell asleep.
    EXPECT_TRUE(
        std::all_of(probe.stayContacts.begin(), probe.stayContacts.end(), [](int n) { return n > 0; }));
    EXPECT_TRUE(boxOf(d).isTouching(boxOf(ground)));
    EXPECT_EQ(enterAndExit(), Strings{});

    // Box2D reports no change when a touching contact changes kind; the module still does.
    boxOf(ground).isTrigger = true;
    frames(3);
    const Strings changed{"Ground:collisionExit:D", "D:collisionExit:Ground", "Ground:triggerEnter:D",
                          "D:triggerEnter:Ground"};
    const Strings got = enterAndExit();
    ASSERT_GE(got.size(), changed.size());
    // Only the first four lines are compared, which fixes the order of the change: the solid
    // contact ends for both sides before the trigger contact begins.
    EXPECT_EQ(Strings(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(changed.size())), changed);
}

} // namespace

namespace {

using Unloading = physicstest::PhysicsTest;

TEST_F(Unloading, ASceneWhoseChildTriggersTouchAnotherSceneGoesWithoutTouchingItsFreedParts) {
    // A rig as the player has it: a body on the root, listening triggers on its children.
    box("Zone", {0, 0}, std::nullopt, true, {4, 4});
    Scene& rigScene = SceneManager::createScene("Rig");
    // New objects go into the active scene, so the rig and its sensors belong to "Rig", while the
    // zone stays in "Test".
    SceneManager::setActiveScene(&rigScene);
    GameObject& rig = GameObject::create("Rig");
    rig.addComponent<engine::physics::Body2D>().bodyType = BodyType::Kinematic;
    for (const char* name : {"Sensor1", "Sensor2"}) {
        GameObject& sensor = GameObject::create(name);
        sensor.transform().setParent(&rig.transform());
        sensor.addComponent<engine::physics::BoxCollider2D>().isTrigger = true;
        // The listeners sit on the children and the body on the root, so ending a pair during the
        // unload involves parts of several objects that are going away together.
        sensor.addComponent<physicstest::Probe>().label = name;
    }
    frames(2);
    // Makes sure that live pairs cross the two scenes; without them the unload would have nothing
    // to end.
    ASSERT_TRUE(boxOf(*find("Rig/Sensor1")).isTouching(boxOf(*find("Zone"))));
    SceneManager::unloadSceneAsync("Rig");
    frames(3);
    EXPECT_FALSE(SceneManager::isLoaded("Rig"));
    // Before the unload the origin lies inside the zone and both sensors.
    EXPECT_EQ(physics::Physics2D::overlapPointAll({0, 0}).size(), 1u) << "only the zone is left";
}

} // namespace

namespace {

using BodyTypes = physicstest::PhysicsTest;

TEST_F(BodyTypes, SwitchingABodyBetweenDynamicAndKinematicKeepsItsTriggersTouching) {
    // The boy's sensors as a script takes him over and hands him back.
    box("Door", {0, 0}, std::nullopt, true);
    GameObject& boy = box("Boy", {0.5f, 0}, BodyType::Dynamic, true);
    bodyOf(boy).gravityScale = 0;
    frames(3);
    ASSERT_TRUE(boxOf(boy).isTouching(boxOf(*find("Door"))));
    // The body starts as dynamic, so each of the four entries is a real switch, with both
    // directions tried twice.
    for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic, BodyType::Kinematic, BodyType::Dynamic}) {
        trace().clear();
        bodyOf(boy).bodyType = type;
        for (int step = 0; step < 5; ++step) {
            frames(1);
            // Checked after each frame, since a contact lost and regained within the five frames
            // could look intact at the end. The trace check after the loop catches what happens
            // inside a frame.
            EXPECT_TRUE(boxOf(boy).isTouching(boxOf(*find("Door")))) << "frame " << step;
        }
        EXPECT_EQ(enterAndExit(), Strings{}) << "no exit and no second enter";
    }
}

using Carrying = physicstest::PhysicsTest;

// An item lying in a zone, and a boy whose body carries a hand (plain child) beside it.
struct CarryScene {
    GameObject* item;
    GameObject* hand;
    GameObject* shelf; // a plain object with no body
};

// The boy has a body but no collider, so the zone and the item form the only pair. With gravity
// off, the item stays well inside the zone, which covers -2 to 2. The hand has no body itself; the
// nearest one above it is the boy's.
CarryScene carryScene(physicstest::PhysicsTest& t) {
    t.box("Zone", {0, 0}, std::nullopt, true, {4, 4});
    GameObject& item = t.box("Item", {0.5f, 0}, BodyType::Dynamic);
    t.bodyOf(item).gravityScale = 0;
    GameObject& boy = GameObject::create("Boy");
    boy.transform().setPosition({1, 0, 0});
    boy.addComponent<Body2D>().bodyType = BodyType::Kinematic;
    GameObject& hand = GameObject::create("Hand");
    hand.transform().setParent(&boy.transform());
    GameObject& shelf = GameObject::create("Shelf");
    return {&item, &hand, &shelf};
}

// An exit and a new enter for both sides, although the item never leaves the zone.
const Strings zoneAfresh{"Zone:triggerExit:Item", "Item:triggerExit:Zone", "Zone:triggerEnter:Item",
                         "Item:triggerEnter:Zone"};

TEST_F(Carrying, ABodyTakenUnderAnotherBodyAndLetGoInsideAZoneIsReportedAfreshEachTime) {
    CarryScene s = carryScene(*this);
    frames(2);
    ASSERT_EQ(enterAndExit(), (Strings{"Zone:triggerEnter:Item", "Item:triggerEnter:Zone"}));
    // Taken into the hand, still inside the zone.
    trace().clear();
    bodyOf(*s.item).bodyType = BodyType::Kinematic;
    // This move under another body causes the fresh report. Switching the type alone keeps a pair,
    // as the BodyTypes test shows.
    s.item->transform().setParent(&s.hand->transform());
    frames(3);
    EXPECT_EQ(enterAndExit(), zoneAfresh);
    EXPECT_TRUE(boxOf(*s.item).isTouching(boxOf(*find("Zone"))));
    // Let go where it is.
    trace().clear();
    // Letting go takes the item out from under the boy's body, which ends and restarts the pair
    // once more.
    s.item->transform().setParent(nullptr);
    bodyOf(*s.item).bodyType = BodyType::Dynamic;
    frames(3);
    EXPECT_EQ(enterAndExit(), zoneAfresh);
    EXPECT_TRUE(boxOf(*s.item).isTouching(boxOf(*find("Zone"))));
}

TEST_F(Carrying, ABodyMovedUnderAnObjectWithoutABodyKeepsItsPairs) {
    CarryScene s = carryScene(*this);
    frames(2);
    trace().clear();
    // The shelf has no body above or on it, so the item's place among bodies does not change. The
    // move there and the move back share one trace, and neither may add a line.
    s.item->transform().setParent(&s.shelf->transform());
    frames(3);
    s.item->transform().setParent(nullptr);
    frames(3);
    EXPECT_EQ(enterAndExit(), Strings{});
}

} // namespace
