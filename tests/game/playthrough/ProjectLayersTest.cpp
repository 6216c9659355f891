// The physics layers of the project's own data (data/project/tags.json) as the levels use them: the
// player on 8, "Pushable" and "Ladder" by name, and 19 ground the player stands on (only the player's
// obstacle test leaves it out), and trigger zones that casts and overlaps do not report.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/data/Project.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

class ProjectLayers : public testsupport::EngineTest {
protected:
    GameObject& box(const char* name, Vector2 at, int layer, bool dynamic) {
        GameObject& g = GameObject::create(name);
        g.setLayer(layer);
        g.transform().setPosition({at.x, at.y, 0});
        if (dynamic) g.addComponent<physics::Body2D>();
        g.addComponent<physics::BoxCollider2D>();
        return g;
    }
};

TEST_F(ProjectLayers, NamedLayersResolveToTheirNumbers) {
    const struct {
        const char* name;
        int layer;
    } cases[] = {{"Player", 8}, {"Pushable", 9}, {"Ladder", 10}, {"NonBlockingGround", 19}};
    for (const auto& c : cases) EXPECT_EQ(LayerMask::nameToLayer(c.name), c.layer) << c.name;
}

TEST_F(ProjectLayers, EveryLayerCollidesWithEveryOtherButItemsWithThePlayer) {
    // An item's solid part ("Items") rests on the ground but never bumps the boy; its trigger (on its
    // drawing layer) is what his interactor senses.
    for (int layer : {8, 19})
        for (int other = 0; other < 32; ++other)
            EXPECT_EQ(data::Project::layersCollide(layer, other), !(layer == 8 && other == 14))
                << layer << " and " << other;
    EXPECT_EQ(LayerMask::nameToLayer("Items"), 14);
}

TEST_F(ProjectLayers, ThePlayerLandsOnLayerNineteenAndOnPushables) {
    GameObject& onSoft = box("Faller", {0, 2}, LayerMask::nameToLayer("Player"), true);
    box("Soft", {0, 0}, 19, false);
    GameObject& onPushable = box("Lander", {5, 2}, LayerMask::nameToLayer("Player"), true);
    box("Crate", {5, 0}, LayerMask::nameToLayer("Pushable"), false);
    frames(90);
    EXPECT_NEAR(onSoft.transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(onPushable.transform().position().y, 1.0f, 0.05f);
}

TEST_F(ProjectLayers, QueriesPassOverTriggerZones) {
    GameObject& zone = box("Zone", {0, 0}, 0, false);
    zone.getComponent<physics::BoxCollider2D>()->isTrigger = true;
    box("Ground", {0, -3}, 0, false);
    frames(1);
    EXPECT_EQ(physics::Physics2D::overlapCircle({0, 0}, 0.3f), nullptr) << "a checkpoint zone is not ground";
    const physics::RaycastHit2D hit = physics::Physics2D::raycast({0, 2}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
}

} // namespace
