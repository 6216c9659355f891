/*
 * Checks the geometry helpers for edge and box colliders with numbers worked out by hand.
 * ClosestPoint is pure arithmetic and needs no scene, while the collider tests build objects whose
 * position, offset and scale have to enter the result.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/Scripts/extension/ext_BoxCollider2D.h"
#include "game/Scripts/extension/ext_EdgeCollider2D.h"

using namespace engine;
using Veskal::ext_BoxCollider2D;
using Veskal::ext_EdgeCollider2D;

namespace {

class Geometry : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

// The first three points fall beside the segment, before its start and past its end. In the last
// case both ends are equal, so the length is 0 and the point itself must come back.
TEST(ClosestPoint, ClampsToTheSegmentAndHandlesAPointSegment) {
    struct Case {
        Vector2 a, b, c, expect;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, {5, 0}},
        {{0, 0}, {10, 0}, {-4, 1}, {0, 0}},
        {{0, 0}, {10, 0}, {14, -2}, {10, 0}},
        {{2, 2}, {2, 2}, {7, 7}, {2, 2}},
    };
    for (const Case& c : cases) {
        Vector2 p = ext_EdgeCollider2D::ClosestPoint(c.a, c.b, c.c);
        EXPECT_FLOAT_EQ(p.x, c.expect.x);
        EXPECT_FLOAT_EQ(p.y, c.expect.y);
    }
}

TEST_F(Geometry, ClosestSegmentWorksInWorldUnitsAndKeepsTheEarlierSegmentOnATie) {
    GameObject& g = GameObject::create("Rail");
    g.transform().setPosition({100, 50, 3});
    auto& edge = g.addComponent<physics::EdgeCollider2D>();
    edge.offset = {1, 0};
    edge.points = {{0, 0}, {10, 0}, {10, 10}};
    int segment = -1;

    // The points lie at (101, 50), (111, 50) and (111, 60) in the world. The corner (111, 50) is
    // nearest on both segments, hence the tie. The z of 3 is the object's, not the query's.
    Vector3 p = ext_EdgeCollider2D::GetClosestSegmentTo(edge, {112, 49, 0}, segment);
    EXPECT_EQ(segment, 0);
    EXPECT_FLOAT_EQ(p.x, 111);
    EXPECT_FLOAT_EQ(p.y, 50);
    EXPECT_FLOAT_EQ(p.z, 3);
    p = ext_EdgeCollider2D::GetClosestSegmentTo(edge, {115, 55, 0}, segment);
    EXPECT_EQ(segment, 1);
    EXPECT_FLOAT_EQ(p.x, 111);
    EXPECT_FLOAT_EQ(p.y, 55);
    // One point makes no segment: the query's x comes back with the object's z, and the index is
    // set to 0.
    edge.points = {{0, 0}};
    p = ext_EdgeCollider2D::GetClosestSegmentTo(edge, {7, 8, 9}, segment);
    EXPECT_EQ(segment, 0);
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.z, 3);
}

TEST_F(Geometry, CheckInsideIsStrictAndFollowsScale) {
    GameObject& g = GameObject::create("Zone");
    g.transform().setPosition({10, 0, 0});
    g.transform().setLocalScale({2, 1, 1});
    auto& box = g.addComponent<physics::BoxCollider2D>();
    box.size = {2, 2};
    // The offset is scaled too: 1 becomes 2, which puts the centre at 12.
    box.offset = {1, 0};
    // Left edge: 10 + 2 - 2 = 10, right 14; bottom -1, top 1.
    EXPECT_TRUE(ext_BoxCollider2D::checkInside(box, {12, 0, 0}));
    EXPECT_FALSE(ext_BoxCollider2D::checkInside(box, {10, 0, 0})) << "the border is outside";
    EXPECT_TRUE(ext_BoxCollider2D::checkInside(box, {13.9f, 0.9f, 0}));
    EXPECT_FALSE(ext_BoxCollider2D::checkInside(box, {14.1f, 0, 0}));
}

} // namespace
