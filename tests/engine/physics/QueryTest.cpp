/*
 * Places rays, points, circles and boxes among colliders at known spots, then checks which
 * colliders come back, in what order and with what geometry. The Queries tests share a row of unit
 * boxes along the x axis that differ in layer and trigger flag, so a filter takes out a known
 * member. Results are turned into names for comparison. A test that rescales a collider steps the
 * engine before it casts or overlaps again.
 */
#include "PhysicsFixture.h"

#include "engine/core/Objects.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using namespace engine::physics;

namespace {

class Queries : public physicstest::PhysicsTest {
protected:
    // The boxes cover x from 1.5 to 2.5, 3.5 to 4.5, 5.5 to 6.5 and 7.5 to 8.5. The gaps of one
    // unit let a test choose a shape that reaches one neighbour, both or none, so moving a box
    // changes the numbers in many tests.
    void SetUp() override {
        PhysicsTest::SetUp();
        box("Near", {2, 0}, std::nullopt);
        box("Player", {4, 0}, std::nullopt, false, {1, 1}, LayerMask::nameToLayer("Player"));
        box("Sensor", {6, 0}, std::nullopt, true);
        box("Hidden", {8, 0}, std::nullopt, false, {1, 1}, 2);
    }

    static std::vector<std::string> names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->name());
        return out;
    }
    static std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (const auto* c : cs) out.push_back(c->name());
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(Queries, RaycastReportsTheFirstHitWithItsGeometry) {
    // The direction has length 2, yet the distance comes back as 1.5 world units: the direction is
    // normalised. The fraction is that distance over the maximum, 1.5 / 10 = 0.15.
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3);
    EXPECT_NEAR(hit.fraction, 0.15f, 1e-4);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 1.4f)) << "short of the box";
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 1})) << "nothing above";
    // Coming from the right, the line meets Hidden at 8.5 first and Sensor at 6.5 next.
    EXPECT_EQ(Physics2D::linecast({10, 0}, {0, 0}).collider->name(), "Sensor")
        << "the hidden layer is left out";
}

TEST_F(Queries, MasksAndTriggerSettingSelectTheHits) {
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0})), (Names{"Near", "Player", "Sensor"}));
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0}, Physics2D::infinity, allLayers)),
              (Names{"Near", "Player", "Sensor", "Hidden"}));
    EXPECT_EQ(Physics2D::raycast({0, 0}, {1, 0}, 100, LayerMask::getMask({"Player"})).collider->name(),
              "Player");
    // Hidden sits in layer 2, so 8 has to be the number that the name "Player" resolves to.
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0}, 100, Physics2D::layerMask({2, 8}))),
              (Names{"Player", "Hidden"}));
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics2D::raycastAll({0, 0}, {1, 0})), (Names{"Near", "Player"}));
    EXPECT_EQ(Physics2D::overlapPoint({6, 0}), nullptr);
}

TEST_F(Queries, ARayStartingInsideReportsThatColliderUnlessTheSettingSaysNo) {
    RaycastHit2D inside = Physics2D::raycast({2, 0}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider->name(), "Near");
    // No surface is crossed, so the hit gives the start point itself and a normal opposite to the
    // ray.
    EXPECT_EQ(inside.distance, 0);
    EXPECT_EQ(inside.point, Vector2(2, 0));
    EXPECT_EQ(inside.normal, Vector2(-1, 0));
    EXPECT_EQ(Physics2D::raycast({2, 0}, {0, 0}, 0).collider->name(), "Near")
        << "a zero-length cast finds it too";
    Physics2D::setQueriesStartInColliders(false);
    // Near is passed over entirely, its far side included, so the ray goes on to Player at 3.5. To
    // the left there is nothing else to hit.
    EXPECT_EQ(Physics2D::raycast({2, 0}, {1, 0}).collider->name(), "Player");
    EXPECT_EQ(names(Physics2D::raycastAll({2, 0}, {-1, 0})), Names{});
}

TEST_F(Queries, CircleBoxAndPointOverlapsHonourTheMask) {
    // The circle covers x from 2.4 to 3.6 and cuts 0.1 into both neighbours; with radius 0.4 it
    // covers 2.6 to 3.4 and falls between them.
    EXPECT_EQ(names(Physics2D::overlapCircleAll({3, 0}, 0.6f)), (Names{"Near", "Player"}));
    EXPECT_EQ(names(Physics2D::overlapCircleAll({3, 0}, 0.6f, LayerMask::getMask({"Player"}))),
              Names{"Player"});
    EXPECT_EQ(Physics2D::overlapCircle({3, 0}, 0.6f, LayerMask::getMask({"Default"}))->name(), "Near");
    EXPECT_EQ(Physics2D::overlapCircle({3, 0}, 0.4f), nullptr);
    // The size is the full width, so the area runs from 3.4 to 6.6. Taken as a half width it would
    // start at 1.8 and include Near.
    EXPECT_EQ(names(Physics2D::overlapBoxAll({5, 0}, {3.2f, 0.2f})), (Names{"Player", "Sensor"}));
    EXPECT_EQ(Physics2D::overlapPoint({8, 0}), nullptr) << "Ignore Raycast is not in the default mask";
    EXPECT_EQ(Physics2D::overlapPoint({8, 0}, allLayers)->name(), "Hidden");
}

TEST_F(Queries, ClosestPointBoundsAndOverlapOfACollider) {
    auto& near = boxOf(*find("Near"));
    EXPECT_EQ(Physics2D::closestPoint({2.2f, 0.1f}, near), Vector2(2.2f, 0.1f)) << "inside: the point itself";
    // Seen from above and to the left, the nearest point is the box's upper left corner.
    const Vector2 p = Physics2D::closestPoint({0, 3}, near);
    EXPECT_NEAR(p.x, 1.5f, 1e-5);
    EXPECT_NEAR(p.y, 0.5f, 1e-5);
    find("Near")->transform().setLocalScale({2, 4, 1});
    // The bounds follow the new scale even before the step: x from 1 to 3 and y from -2 to 2.
    const Bounds2D b = near.bounds();
    EXPECT_NEAR(b.min.x, 1, 1e-5);
    EXPECT_NEAR(b.max.y, 2, 1e-5);
    engine().step();
    EXPECT_EQ(Physics2D::raycast({0, 1.8f}, {1, 0}).collider->name(), "Near")
        << "the collider follows the scale";
    EXPECT_EQ(names(Physics2D::overlapCollider(near)), Names{}) << "Player's box starts at 3.5";
    find("Near")->transform().setLocalScale({4, 1, 1});
    engine().step();
    // Four units wide, the box now ends at x = 4 and overlaps Player by 0.5.
    EXPECT_EQ(names(Physics2D::overlapCollider(near)), Names{"Player"});
}

TEST_F(Queries, OtherShapesAreHitWhereTheyLie) {
    GameObject& g = GameObject::create("Shapes");
    g.transform().setPosition({0, 10, 0});
    auto& capsule = g.addComponent<CapsuleCollider2D>();
    // Centred at y = 10 with a full height of 3, the capsule has its lowest point at 8.5.
    capsule.size = {1, 3};
    GameObject& e = GameObject::create("Edge");
    e.transform().setPosition({0, 20, 0});
    // The points are local and form a tent that slopes from y = 21 at x = 0 down to 20 at x = 1,
    // hence the hit at 20.5 for x = 0.5.
    e.addComponent<EdgeCollider2D>().points = {{-1, 0}, {0, 1}, {1, 0}};
    GameObject& poly = GameObject::create("U");
    poly.transform().setPosition({0, 30, 0});
    // The outline is concave: two arms reach y = 32 with a notch between x = -1 and 1 above y =
    // 31. A convex hull would fill the notch and break the point test there.
    poly.addComponent<PolygonCollider2D>().points = {{-2, 0}, {2, 0},  {2, 2},  {1, 2},
                                                     {1, 1},  {-1, 1}, {-1, 2}, {-2, 2}};
    engine().step();
    EXPECT_NEAR(Physics2D::raycast({0, 0}, {0, 1}, 100, LayerMask::getMask({"Default"})).point.y, 8.5f, 1e-3)
        << "the capsule's lower cap (Near and Player lie to the side)";
    EXPECT_NEAR(Physics2D::raycast({0.5f, 25}, {0, -1}).point.y, 20.5f, 1e-3);
    EXPECT_EQ(Physics2D::overlapPoint({0, 31.5f}), nullptr) << "inside the notch of the U";
    EXPECT_EQ(Physics2D::overlapPoint({1.5f, 31.5f}), &*poly.getComponent<PolygonCollider2D>());
    EXPECT_TRUE(poly.getComponent<PolygonCollider2D>()->overlapPoint({-1.5f, 31.8f}));
    EXPECT_EQ(Physics2D::overlapPoint({0, 20.5f}), nullptr) << "an edge has no inside";
}

TEST_F(Queries, PointerHitTestingPrefersTheTopmostAndClicksReachTheObject) {
    // Front covers exactly the same square as Near, so only the ordering can decide between them.
    box("Front", {2, 0}, std::nullopt, true);
    EXPECT_EQ(Physics2D::colliderAtPoint({2, 0})->name(), "Near") << "first in stable order";
    EXPECT_EQ(Physics2D::colliderAtPoint({8, 0})->name(), "Hidden") << "every layer counts";
    EXPECT_EQ(Physics2D::colliderAtPoint({2, 5}), nullptr);
    // Only Front gets a key. A collider with a key wins over one without, even though Near was
    // created first.
    Physics2D::setSortingKeyProvider([](const Collider2D& c) -> std::optional<SortingKey> {
        if (c.name() == "Front") return SortingKey{0, 5};
        return std::nullopt;
    });
    Collider2D* top = Physics2D::colliderAtPoint({2, 0});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name(), "Front");
    physicstest::trace().clear();
    Physics2D::sendPointerClick(*top);
    EXPECT_EQ(physicstest::trace(), std::vector<std::string>{"Front:click"});
}

} // namespace

namespace {

using StoppedBodies = physicstest::PhysicsTest;

TEST_F(StoppedBodies, ACollidersOverlapsAreFoundWhereItsStoppedBodyStands) {
    // A body that no longer simulates (the boy after his death) has no broad-phase boxes of its own.
    GameObject& dead = box("Dead", {0, 0}, BodyType::Dynamic);
    // Without gravity the body does not fall away from the crate before it is stopped; the boxes
    // start 0.5 deep in each other.
    bodyOf(dead).gravityScale = 0;
    box("Crate", {0.5f, 0}, std::nullopt);
    frames(2);
    bodyOf(dead).simulated = false;
    frames(2);
    std::vector<std::string> names;
    for (Collider2D* c : Physics2D::overlapCollider(boxOf(dead))) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, std::vector<std::string>{"Crate"});
}

} // namespace
