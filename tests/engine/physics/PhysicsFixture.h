#pragma once
// An engine on the physics fixtures with helpers that place bodies and colliders.

#include "Probe.h"
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

#include <optional>
#include <string>

namespace physicstest {

class PhysicsTest : public testsupport::EngineTest {
public:
    PhysicsTest() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::createScene("Test");
        trace().clear();
    }

    // An object at `pos` with a box collider, a probe labelled with its name and, when asked, a body.
    engine::GameObject& box(const std::string& name, engine::Vector2 pos,
                            std::optional<engine::physics::BodyType> body, bool trigger = false,
                            engine::Vector2 size = {1, 1}, int layer = 0) {
        engine::GameObject& g = engine::GameObject::create(name);
        g.setLayer(layer);
        g.transform().setPosition({pos.x, pos.y, 0});
        if (body) g.addComponent<engine::physics::Body2D>().bodyType = *body;
        auto& c = g.addComponent<engine::physics::BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        g.addComponent<Probe>().label = name;
        return g;
    }

    static engine::physics::Body2D& bodyOf(engine::GameObject& g) {
        return *g.getComponent<engine::physics::Body2D>();
    }
    static engine::physics::BoxCollider2D& boxOf(engine::GameObject& g) {
        return *g.getComponent<engine::physics::BoxCollider2D>();
    }
};

} // namespace physicstest
