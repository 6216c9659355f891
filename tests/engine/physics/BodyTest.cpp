/*
 * Checks that bodies and colliders obey velocity, gravity, layers and mass, and that changes to
 * transforms and fields reach the physics world. Tests build objects, mostly with the fixture's
 * box helper, advance the engine, then read transforms, velocities or Physics2D queries. Transform
 * and shape writes take effect at a later step and not at once, so a step has to stand between
 * such a write and the query that should see it. Bad input is judged by the log line and by the
 * last good state staying in force. A table-driven suite covers shape writes per collider type,
 * and the last test covers the state hash while time stands still.
 */
#include "PhysicsFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using namespace engine::physics;

namespace {

using Bodies = physicstest::PhysicsTest;

TEST_F(Bodies, AKinematicBodyMovesByItsVelocityAlone) {
    GameObject& k = box("K", {1, 2}, BodyType::Kinematic);
    bodyOf(k).setVelocity({2, 0});
    box("Wall", {3, 2}, std::nullopt);
    frames(60);
    // The expected position comes from the physics time that really passed, not from the frame
    // count: x = 1 + 2 * t.
    const float t = Time::fixedTime();
    EXPECT_NEAR(k.transform().position().x, 1 + 2 * t, 1e-4) << "no gravity, and walls do not stop it";
    EXPECT_NEAR(k.transform().position().y, 2, 1e-6);
    // Setting one axis must leave the other alone, so x stays 2 here and y stays -1 below.
    bodyOf(k).setVelocityY(-1);
    EXPECT_EQ(bodyOf(k).velocity(), Vector2(2, -1));
    bodyOf(k).setVelocityX(0);
    EXPECT_EQ(bodyOf(k).velocity(), Vector2(0, -1));
}

TEST_F(Bodies, ADynamicBodyFallsByTheProjectGravityAndItsScale) {
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -10));
    GameObject& a = box("A", {0, 0}, BodyType::Dynamic);
    GameObject& b = box("B", {5, 0}, BodyType::Dynamic);
    bodyOf(b).gravityScale = 0.5f;
    frames(45);
    const float ya = a.transform().position().y, yb = b.transform().position().y;
    EXPECT_LT(ya, -1);
    // Both boxes fall from rest at y = 0 for the same time, so the ratio of their drops equals the
    // ratio of their gravity scales, 0.5, however many steps ran.
    EXPECT_NEAR(yb / ya, 0.5f, 1e-3);
    bodyOf(a).bodyType = BodyType::Kinematic;
    // A kinematic body keeps moving by its velocity, so the speed gained in the fall has to be
    // cleared or the box would drift on down.
    bodyOf(a).setVelocity({0, 0});
    frames(15);
    EXPECT_NEAR(a.transform().position().y, ya + bodyOf(a).velocity().y, 0.5f);
    // Sampled 15 frames after the switch, then compared with a later reading, so only lasting
    // motion counts.
    const float frozen = a.transform().position().y;
    frames(15);
    EXPECT_FLOAT_EQ(a.transform().position().y, frozen) << "kinematic: gravity no longer applies";
    bodyOf(a).setKinematic(false);
    frames(15);
    EXPECT_LT(a.transform().position().y, frozen) << "dynamic again";
}

TEST_F(Bodies, TheCollisionMatrixAndARuntimeIgnoreDecideWhatLands) {
    const int player = LayerMask::nameToLayer("Player"), ground = LayerMask::nameToLayer("Ground"),
              ghost = LayerMask::nameToLayer("Ghost");
    // Player and Ghost already ignore each other before the test changes anything.
    EXPECT_TRUE(Physics2D::getIgnoreLayerCollision(player, ghost));
    EXPECT_FALSE(Physics2D::getLayerCollisionMask(player).contains(ghost));
    EXPECT_TRUE(Physics2D::getLayerCollisionMask(player).contains(ground));
    // The ghost floor at y = 0 lies between the box's start at 1.5 and the real floor at -3, so
    // the box has to pass through it.
    box("GhostFloor", {0, 0}, std::nullopt, false, {10, 1}, ghost);
    box("Floor", {0, -3}, std::nullopt, false, {10, 1}, ground);
    GameObject& p = box("P", {0, 1.5f}, BodyType::Dynamic, false, {1, 1}, player);
    frames(180);
    // The floor's top is at -3 + 0.5 = -2.5, and the box's centre rests half its height above
    // that, at -2.
    EXPECT_NEAR(p.transform().position().y, -2, 0.05f) << "through the ghost floor onto the ground";
    Physics2D::ignoreLayerCollision(player, ground);
    EXPECT_FALSE(Physics2D::getLayerCollisionMask(player).contains(ground));
    frames(45);
    // Below -3 the box's centre has sunk past the floor's centre, so it is no longer held up.
    EXPECT_LT(p.transform().position().y, -3) << "the resting contact is dropped at once";
    // A false third argument takes the ignore back, so the pair collides again.
    Physics2D::ignoreLayerCollision(player, ground, false);
    EXPECT_FALSE(Physics2D::getIgnoreLayerCollision(player, ground));
}

TEST_F(Bodies, ATransformWriteTeleportsTheBodyBeforeTheNextStep) {
    GameObject& d = box("D", {0, 0}, BodyType::Dynamic);
    // Without gravity the velocity stays (1, 0), which makes the position after the teleport
    // predictable.
    bodyOf(d).gravityScale = 0;
    bodyOf(d).setVelocity({1, 0});
    frames(10);
    d.transform().setPosition({50, 7, 3});
    // The transform write reaches the body only with the next step, so its own position still
    // shows the slow drift from 0.
    EXPECT_LT(bodyOf(d).position().x, 1) << "the body has not moved yet";
    engine().step();
    // The step first takes over x = 50 and then moves the body by its velocity of 1 for one fixed
    // step.
    EXPECT_NEAR(d.transform().position().x, 50 + Time::fixedDeltaTime(), 1e-3);
    EXPECT_EQ(d.transform().position().z, 3) << "z is kept";
    EXPECT_EQ(bodyOf(d).velocity(), Vector2(1, 0)) << "velocity survives the teleport";
    EXPECT_EQ(Physics2D::overlapPoint({50.1f, 7}), &boxOf(d));
}

// Steps in which no transform moved read no versions; what happens after them must still apply.
TEST_F(Bodies, ChangesAfterAQuietPeriodApplyAtTheNextStep) {
    GameObject& wall = box("Wall", {0, 0}, std::nullopt);
    GameObject& holder = GameObject::create("Holder");
    // The collider sits on a child, so a later write to the holder moves it without a write to its
    // own transform.
    GameObject& child = box("Child", {5, 0}, std::nullopt);
    child.transform().setParent(&holder.transform());
    GameObject& crate = box("Crate", {10, 0}, BodyType::Dynamic);
    bodyOf(crate).gravityScale = 0;
    // Sixty frames let the crate fall asleep, then three more must leave the latest transform
    // version unchanged. ASSERT returns from the lambda only, so after a failure here the test
    // body still goes on.
    auto quiet = [&] {
        frames(60);
        const std::uint64_t before = Transform::latestVersion();
        frames(3);
        ASSERT_EQ(Transform::latestVersion(), before) << "nothing moved in these steps";
        ASSERT_TRUE(bodyOf(crate).isSleeping());
    };
    // A frame need not contain a physics step, so the engine is stepped until the fixed time has
    // moved.
    auto nextStep = [&] {
        const float t = Time::fixedTime();
        while (Time::fixedTime() == t) engine().step();
    };

    quiet();
    wall.transform().setPosition({0, 20, 0});
    nextStep();
    EXPECT_EQ(Physics2D::overlapPoint({0, 20}), &boxOf(wall));
    // The old place must be empty too: the collider moved, and no copy stayed behind.
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);

    quiet();
    // The child stands at (5, 0) under a holder at the origin, so moving the holder to y = -20
    // carries it to (5, -20).
    holder.transform().setPosition({0, -20, 0});
    nextStep();
    EXPECT_EQ(Physics2D::overlapPoint({5, -20}), &boxOf(child)) << "a parent's move carries the collider";

    quiet();
    crate.transform().setPosition({10, 30, 0});
    nextStep();
    EXPECT_NEAR(bodyOf(crate).position().y, 30, 1e-4) << "a sleeping body is teleported";

    // Disabled before the quiet period and enabled after it, so that coming back is the only
    // change the next step has to pick up.
    boxOf(wall).setEnabled(false);
    quiet();
    boxOf(wall).setEnabled(true);
    nextStep();
    EXPECT_EQ(Physics2D::overlapPoint({0, 20}), &boxOf(wall)) << "a collider back in the world";

    quiet();
    // Without an enabled body the collider stays in the world but belongs to no body, at (10, 30),
    // where the earlier teleport put the crate.
    bodyOf(crate).setEnabled(false);
    nextStep();
    EXPECT_EQ(boxOf(crate).attachedBody(), nullptr);
    EXPECT_EQ(Physics2D::overlapPoint({10, 30}), &boxOf(crate)) << "static where its body left it";
}

TEST_F(Bodies, ColliderFieldsFollowWritesAndBelongToTheNearestBody) {
    GameObject& parent = box("Parent", {0, 0}, BodyType::Kinematic);
    GameObject& child = GameObject::create("Child");
    // Passing false and then writing the local position puts the child 3 units to the right of the
    // parent.
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({3, 0, 0});
    auto& circle = child.addComponent<CircleCollider2D>();
    // The child has no body of its own, so its circle goes to the parent's body, which then counts
    // two colliders: its own box and this circle.
    EXPECT_EQ(circle.attachedBody(), &bodyOf(parent));
    EXPECT_EQ(bodyOf(parent).attachedColliders().size(), 2u);
    bodyOf(parent).setVelocity({0, 1});
    frames(30);
    EXPECT_NEAR(child.transform().position().y, parent.transform().position().y, 1e-5)
        << "moves with the body";
    // Read after the movement, because the parent has been rising and the query points must follow
    // it.
    const float y = child.transform().position().y;
    EXPECT_EQ(Physics2D::overlapPoint({3.4f, y}), &circle);
    // The point at 3.4 lies 0.4 from the centre, so the old radius covers it and 0.3 does not. The
    // offset then lifts the circle by 1.
    circle.radius = 0.3f;
    circle.offset = {0, 1};
    EXPECT_EQ(Physics2D::overlapPoint({3.4f, y}), &circle)
        << "queries see field writes from the next frame on";
    engine().step();
    EXPECT_EQ(Physics2D::overlapPoint({3.4f, y}), nullptr) << "radius and offset writes are seen";
    // The new centre is near y + 1, so y + 1.2 is inside the radius of 0.3 with room for the small
    // rise during this step.
    EXPECT_EQ(Physics2D::overlapPoint({3, y + 1.2f}), &circle);
    bodyOf(parent).setEnabled(false);
    // Unlike the shape writes above, losing the body shows at once, with no step in between.
    EXPECT_EQ(circle.attachedBody(), nullptr) << "static without an enabled body";
}

// A write to a shape field of a collider already in the world, and a point only the new shape covers.
struct ShapeWrite {
    const char* name;
    // Adds the collider in its starting shape. It stays in the world for some frames before write
    // changes it.
    std::function<Collider2D&(GameObject&)> add;
    std::function<void(Collider2D&)> write;
    // Must lie outside the starting shape and inside the changed one, or the test proves nothing.
    Vector2 covered;
};

// The physics fixture is already a GoogleTest fixture, so only the parameter interface is added to
// it, which avoids a second Test base.
class ShapeWrites : public physicstest::PhysicsTest, public ::testing::WithParamInterface<ShapeWrite> {};

TEST_P(ShapeWrites, TakeEffectAtTheNextStep) {
    const ShapeWrite& w = GetParam();
    Collider2D& c = w.add(GameObject::create("Shape"));
    frames(3);
    // Shows that the starting shape misses the point, so a later hit can only come from the write.
    // A small circle is used because an edge has no area for a bare point to fall into.
    ASSERT_EQ(Physics2D::overlapCircle(w.covered, 0.05f), nullptr);
    w.write(c);
    engine().step();
    EXPECT_EQ(Physics2D::overlapCircle(w.covered, 0.05f), &c);
}

// Builds the function that adds a T to an object and returns it as a plain Collider2D. The setup
// is optional: an empty std::function tests false and is skipped. It is captured by copy because
// the returned function outlives this call.
template <class T>
std::function<Collider2D&(GameObject&)> adds(std::function<void(T&)> setUp = nullptr) {
    return [setUp](GameObject& g) -> Collider2D& {
        T& c = g.addComponent<T>();
        if (setUp) setUp(c);
        return c;
    };
}

// Wraps a write to a T so that it fits the common signature. The cast is unchecked, so each table
// row must name the same type here as in adds.
template <class T>
std::function<void(Collider2D&)> writes(std::function<void(T&)> write) {
    return [write](Collider2D& c) { write(static_cast<T&>(c)); };
}

INSTANTIATE_TEST_SUITE_P(Colliders, ShapeWrites,
                         ::testing::Values(ShapeWrite{"BoxSize",
                                                      adds<BoxCollider2D>(),
                                                      writes<BoxCollider2D>([](auto& c) {
                                                          // A width of 4 reaches 2 to each side, which covers
                                                          // x = 1.5.
                                                          c.size = {4, 1};
                                                      }),
                                                      {1.5f, 0}},
                                           ShapeWrite{"Offset",
                                                      adds<BoxCollider2D>(),
                                                      writes<BoxCollider2D>([](auto& c) {
                                                          c.offset = {3, 0};
                                                      }),
                                                      {3, 0}},
                                           ShapeWrite{"CircleRadius",
                                                      adds<CircleCollider2D>(),
                                                      writes<CircleCollider2D>([](auto& c) { c.radius = 2; }),
                                                      {1.5f, 0}},
                                           ShapeWrite{"CapsuleSize",
                                                      adds<CapsuleCollider2D>(),
                                                      writes<CapsuleCollider2D>([](auto& c) {
                                                          // A height of 4 reaches up to y = 2, above the
                                                          // tested point at 1.5.
                                                          c.size = {0.5f, 4};
                                                      }),
                                                      {0, 1.5f}},
                                           ShapeWrite{"CapsuleDirection",
                                                      adds<CapsuleCollider2D>([](auto& c) {
                                                          c.size = {0.5f, 4};
                                                      }),
                                                      writes<CapsuleCollider2D>([](auto& c) {
                                                          // The size stays as it is. Upright, the capsule ends
                                                          // at x = 0.25, so only the turn can bring it out to
                                                          // 1.5.
                                                          c.direction = CapsuleDirection2D::Horizontal;
                                                      }),
                                                      {1.5f, 0}},
                                           ShapeWrite{"PolygonPointsInPlace",
                                                      adds<PolygonCollider2D>(),
                                                      writes<PolygonCollider2D>([](auto& c) {
                                                          // The points are changed in place and their count
                                                          // stays the same, so the new outline has to be
                                                          // noticed by its contents.
                                                          c.points[1] = {3, -0.5f};
                                                          c.points[2] = {3, 0.5f};
                                                      }),
                                                      {2, 0}},
                                           ShapeWrite{"PolygonPointAdded",
                                                      adds<PolygonCollider2D>(),
                                                      writes<PolygonCollider2D>([](auto& c) {
                                                          // The new point goes in at index 3, which keeps the
                                                          // outline in order while its top rises to a peak at
                                                          // (0, 3).
                                                          c.points.insert(c.points.begin() + 3, {0, 3});
                                                      }),
                                                      {0, 2}},
                                           ShapeWrite{"EdgePoint",
                                                      adds<EdgeCollider2D>(),
                                                      writes<EdgeCollider2D>([](auto& c) {
                                                          // The end of the edge moves out to x = 3, so the
                                                          // segment now runs through (2, 0).
                                                          c.points[1] = {3, 0};
                                                      }),
                                                      {2, 0}}),
                         [](const ::testing::TestParamInfo<ShapeWrite>& info) {
                             // Names each test after its row. GoogleTest needs these names to be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(Bodies, MassSetsTheResponseToImpulses) {
    GameObject& light = box("Light", {0, 0}, BodyType::Dynamic);
    GameObject& heavy = box("Heavy", {5, 0}, BodyType::Dynamic);
    for (GameObject* g : {&light, &heavy}) bodyOf(*g).gravityScale = 0;
    bodyOf(heavy).mass = 4;
    // The step lets the written mass reach the body before the impulses arrive.
    engine().step();
    bodyOf(light).addForce({2, 0}, ForceMode2D::Impulse);
    bodyOf(heavy).addForce({2, 0}, ForceMode2D::Impulse);
    // An impulse changes velocity by impulse / mass, with no step needed to see it: 2 / 1 = 2 here
    // and 2 / 4 = 0.5 for the heavy box.
    EXPECT_NEAR(bodyOf(light).velocity().x, 2, 1e-4);
    EXPECT_NEAR(bodyOf(heavy).velocity().x, 0.5f, 1e-4);
}

TEST_F(Bodies, BadInputIsRefusedOnceAndLeavesTheBodyAsItWas) {
    GameObject& d = box("D", {0, 0}, BodyType::Kinematic);
    bodyOf(d).setVelocity({1, 0});
    // The whole vector is refused, including the valid 0, so the velocity set before it stays.
    bodyOf(d).setVelocity({std::nanf(""), 0});
    EXPECT_EQ(bodyOf(d).velocity(), Vector2(1, 0));
    EXPECT_EQ(log_->count("[Body2D] 'D': NaN or infinite velocity refused"), 1);

    frames(2);
    // A width of 0 is refused when the shape is next rebuilt, not when the field is written.
    boxOf(d).size = {0, 1};
    frames(5);
    EXPECT_EQ(log_->count("[BoxCollider2D] 'D': the size must be positive"), 1)
        << "one line, not one per step";
    EXPECT_TRUE(Physics2D::overlapPoint(bodyOf(d).position())) << "the previous shape stays";

    GameObject& e = GameObject::create("E");
    // Three kinds of bad shape on one object: an edge with a single point, a negative radius, and
    // three points on one line, which enclose no area. Each must get its own log line.
    e.addComponent<EdgeCollider2D>().points = {{0, 0}};
    e.addComponent<CircleCollider2D>().radius = -1;
    e.addComponent<PolygonCollider2D>().points = {{0, 0}, {1, 1}, {2, 2}};
    bodyOf(d).mass = -2;
    frames(2);
    EXPECT_TRUE(log_->contains("[EdgeCollider2D] 'E': an edge needs at least two points"));
    EXPECT_TRUE(log_->contains("[CircleCollider2D] 'E': the radius must be positive"));
    EXPECT_TRUE(log_->contains("[PolygonCollider2D] 'E': the polygon has no area"));
    EXPECT_TRUE(log_->contains("[Body2D] 'D': body type, mass"));
    // The field itself is back at 1, so later readers do not see the refused -2.
    EXPECT_EQ(bodyOf(d).mass, 1);

    // Kept to show that the body goes on from its last good place instead of stopping or jumping.
    const Vector2 before = bodyOf(d).position();
    d.transform().setPosition({std::nanf(""), 0, 0});
    frames(2);
    EXPECT_TRUE(log_->contains("[Body2D] 'D': NaN or infinite position refused"));
    EXPECT_TRUE(std::isfinite(bodyOf(d).position().x));
    EXPECT_GT(bodyOf(d).position().x, before.x) << "still moving from where it was";
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {std::nanf(""), 0})) << "a NaN query finds nothing";
}

TEST_F(Bodies, SceneFilesPlaceBodiesAndColliders) {
    ASSERT_NE(SceneManager::loadScene("Bodies"), nullptr);
    GameObject* crate = find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->getComponent<Body2D>();
    ASSERT_NE(rb, nullptr);
    // These numbers come from the "Bodies" scene, so a change to that scene has to be matched
    // here.
    EXPECT_EQ(rb->gravityScale, 2);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(find("Ground")->getComponent<BoxCollider2D>()->material.friction, 0.8f);
    EXPECT_TRUE(find("Zone")->getComponent<CapsuleCollider2D>()->isTrigger);
    EXPECT_EQ(find("Rail")->getComponent<EdgeCollider2D>()->points.size(), 3u);
    // Gives the crate time to fall and settle before its resting height is read.
    frames(120);
    EXPECT_NEAR(crate->transform().position().y, -0.5f, 0.05f)
        << "the circle's bottom rests on the ground's top";
    EXPECT_NEAR(Physics2D::raycast({-4, 5}, {0, -1}).point.y, 3, 1e-3) << "the notch of the polygon's top";
    // This ray starts just below the edge and goes up, limited to a length of 10 and to the
    // Default layer.
    EXPECT_NEAR(Physics2D::raycast({-4.5f, -0.1f}, {0, 1}, 10, LayerMask::getMask({"Default"})).point.y, 0.5f,
                1e-3)
        << "the edge's first segment";
    // Zone is a trigger, so this also shows that point queries find triggers.
    EXPECT_EQ(Physics2D::overlapPoint({5, 1.4f})->name(), "Zone");
}

} // namespace

namespace {

using FrozenWorld = physicstest::PhysicsTest;

TEST_F(FrozenWorld, TheStateHashPassesOverABodyRemovedWhileTimeStandsStill) {
    // A level change freezes the time scale; objects go before any physics step catches up.
    GameObject& a = box("A", {0, 0}, BodyType::Dynamic);
    box("B", {3, 0}, BodyType::Dynamic);
    frames(2);
    // With the time scale at zero, the frame below brings no physics step to clean up after the
    // removed object.
    Time::setTimeScale(0);
    const std::uint64_t before = stateHash(engine());
    // Removed on the spot instead of at the end of a frame, so the hash meets a world that has
    // lost a body without a step in between.
    destroyImmediate(a);
    frames(1);
    EXPECT_NE(stateHash(engine()), before) << "B alone is hashed";
}

} // namespace
