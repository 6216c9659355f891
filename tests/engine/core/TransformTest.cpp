/*
 * Checks the order of root objects, the way a parent's pose combines with a child's, and what
 * reparenting keeps or changes. Poses are set through local or world values and read back through
 * the other kind, so that both directions of the conversion are covered. The scene made in SetUp
 * holds the roots whose order is tested.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

class Transforms : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

// The tolerance absorbs the rounding of rotations: the cosine of 90 degrees does not come out as
// exactly zero in floats.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, RootsKeepTheirOrderAsOthersLeaveMoveAndReturn) {
    std::vector<GameObject*> g;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) g.push_back(&GameObject::create(name));
    Scene& scene = *SceneManager::activeScene();
    auto names = [&] {
        std::string out;
        for (GameObject* r : scene.rootGameObjects()) out += r->name();
        return out;
    };
    // From ABCDEF, destroying B and moving D under A leaves the roots ACEF, so E is now at index
    // 2.
    destroyImmediate(*g[1]);
    g[3]->transform().setParent(&g[0]->transform());
    EXPECT_EQ(scene.rootCount(), 4);
    EXPECT_EQ(g[4]->transform().siblingIndex(), 2);
    // Moving F to the front turns ACEF into FACE.
    g[5]->transform().setSiblingIndex(0);
    EXPECT_EQ(names(), "FACE");
    // D returns as the last root, giving FACED. It has to leave A first, or it would be destroyed
    // along with it.
    g[3]->transform().setParent(nullptr);
    destroyImmediate(*g[0]);
    EXPECT_EQ(names(), "FCED");
    EXPECT_EQ(g[3]->transform().siblingIndex(), 3);
    EXPECT_EQ(find("D"), g[3]);
}

TEST_F(Transforms, WorldPoseComposesPositionRotationAndScale) {
    Transform& p = GameObject::create("P").transform();
    Transform& c = GameObject::create("C").transform();
    // With false the child's local values are kept, so it follows the pose given to the parent
    // afterwards.
    c.setParent(&p, false);
    p.setPosition({10, 0, 0});
    p.setLocalEulerZ(90);
    p.setLocalScale({2, 2, 1});
    c.setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1,0) becomes (2,0), turns to (0,2) and
    // moves to (10,2).
    expectNear(c.position(), {10, 2, 0});
    EXPECT_NEAR(c.eulerZ(), 90, 1e-3f);
    expectNear(c.lossyScale(), {2, 2, 1});
    expectNear(p.inverseTransformPoint(c.position()), {1, 0, 0});
    // Axes turn with the parent but keep unit length in spite of its scale of 2.
    expectNear(c.right(), {0, 1, 0});
    expectNear(c.up(), {-1, 0, 0});
    // A world position is converted back through the parent's scaled and rotated pose before it is
    // stored.
    c.setPosition({0, 0, 5});
    expectNear(c.position(), {0, 0, 5});
}

TEST_F(Transforms, RotationIsReportedIn0To360) {
    Transform& t = GameObject::create("T").transform();
    // Values are wrapped by whole turns: -90 + 360 = 270 and 450 - 360 = 90.
    for (auto [set, expect] :
         std::vector<std::pair<float, float>>{{-90, 270}, {450, 90}, {0, 0}, {359.5f, 359.5f}}) {
        t.setLocalEulerZ(set);
        EXPECT_NEAR(t.localEulerZ(), expect, 1e-3f) << set;
    }
    t.setLocalEulerZ(30);
    t.rotate(-60);
    // 30 - 60 = -30, reported as 330.
    EXPECT_NEAR(t.eulerZ(), 330, 1e-3f);
    EXPECT_NEAR(t.rotation().zDegrees(), 330, 1e-3f);
}

TEST_F(Transforms, ReparentKeepsTheWorldPoseOrTheLocalValues) {
    Transform& a = GameObject::create("A").transform();
    Transform& b = GameObject::create("B").transform();
    Transform& c = GameObject::create("C").transform();
    a.setPosition({5, 5, 0});
    c.setPosition({1, 1, 0});
    c.setParent(&a, true);
    expectNear(c.position(), {1, 1, 0});
    // Keeping the world pose means 1 - 5 = -4 on both axes.
    expectNear(c.localPosition(), {-4, -4, 0});
    c.setParent(&b, false);
    // Here the local values are kept instead, so the object moves in the world from (1,1) to
    // (-4,-4), as b is at the origin.
    expectNear(c.localPosition(), {-4, -4, 0});
    EXPECT_EQ(b.getChild(0), &c);
    EXPECT_EQ(a.childCount(), 0);
    c.setParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_THAT(SceneManager::activeScene()->rootGameObjects(), ::testing::Contains(&c.gameObject()));
    // A parent below the child would make a cycle and is refused.
    c.setParent(&a);
    a.setParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(Transforms, TranslateInWorldOrOwnAxes) {
    Transform& t = GameObject::create("T").transform();
    t.setLocalEulerZ(90);
    t.translate({1, 0, 0});
    // By default the step is along the object's own axes, and its x axis points along world y
    // after the 90 degree turn.
    expectNear(t.position(), {0, 1, 0});
    t.translate({1, 0, 0}, true);
    // With true the step is along world x, which adds 1 to x and leaves y alone.
    expectNear(t.position(), {1, 1, 0});
}

} // namespace
