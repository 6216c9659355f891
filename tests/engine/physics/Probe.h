#pragma once
// A component that writes every contact callback it receives into a shared trace.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace physicstest {

std::vector<std::string>& trace();
// The trace without the stay callbacks.
std::vector<std::string> enterAndExit();

// What a collision callback showed, copied out: its argument is valid during the callback only.
struct SeenCollision {
    std::string collider;
    engine::Ref<engine::physics::Collider2D> otherCollider;
    engine::Ref<engine::physics::Body2D> body;
    engine::Ref<engine::physics::Body2D> otherBody;
    std::vector<engine::physics::ContactPoint2D> contacts;
    engine::Vector2 relativeVelocity;
};

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe, engine::Component)

    std::string label = "p";
    bool noteFixedUpdate = false;
    std::vector<SeenCollision> collisions; // from the enters
    std::vector<int> stayContacts;         // the contact count of each collision stay

    void fixedUpdate() override;
    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerStay(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
    void onCollisionEnter(const engine::physics::Collision2D& c) override;
    void onCollisionStay(const engine::physics::Collision2D& c) override;
    void onCollisionExit(const engine::physics::Collision2D& c) override;
    void onPointerClick() override;

    void note(const std::string& what, const engine::physics::Collider2D* other);
};

} // namespace physicstest
