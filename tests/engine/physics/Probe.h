#pragma once
// A component that writes every contact callback it receives into a shared trace.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace physicstest {

std::vector<std::string>& trace();
// The trace without the stay callbacks.
std::vector<std::string> enterAndExit();

class Probe : public engine::Component {
    ENGINE_COMPONENT(Probe, engine::Component)

    std::string label = "p";
    bool noteFixedUpdate = false;
    std::vector<engine::physics::Collision2D> collisions;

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
