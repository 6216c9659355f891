#pragma once
// The physics world of an engine: keeps Box2D in step with the components, runs one step per fixed
// step and delivers the contact callbacks of that step.

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

#include <memory>

namespace engine::physics {

class Collider2D;
class Body2D;

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    // The physics system of the running engine, or null when no engine runs.
    static PhysicsSystem* find();

    // Gives the UI its pointer hit test: a pointer no UI element takes clicks the collider under it.
    void connect() override;
    // One simulation step of the fixed time step, then its contact callbacks.
    void fixedStep() override;
    void shutdown() override;
    // Every registered body in registration order: its object's name, pose and velocities.
    void hashState(StateHasher& hasher) const override;

    // Brings the simulation up to date with components and transforms (before a step or a query).
    void sync();

    struct Impl;
    // The implementation, shared with the query functions and the components.
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics
