#pragma once
// A 2D rigid body: makes the colliders on its object and below it move as one body. A body that is
// moved under another rigid body, or out from under one (an item taken into a hand and let go), ends
// the touching pairs of its colliders in the next step and begins them anew, exits before enters: a
// zone it lies in hears it come in afresh even though it never left.

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

class b2Body;

namespace engine::physics {

enum class ForceMode2D : int { Force = 0, Impulse = 1 };

class Body2D : public Component {
    ENGINE_COMPONENT(Body2D, Component)

    // Data fields; changes made by writing them take effect before the next physics step.
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true; // off: no motion, no contacts (exits are sent)
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool freezeRotation = false;
    ENGINE_FIELDS(bodyType, simulated, mass, linearDrag, angularDrag, gravityScale, freezeRotation)

    ~Body2D() override;

    // The linear velocity in units per second.
    Vector2 velocity() const;
    // Sets the linear velocity; a NaN or infinite value is refused with a log line.
    void setVelocity(Vector2 v);
    // Sets one axis of the velocity and keeps the other.
    void setVelocityX(float x);
    void setVelocityY(float y);
    // The angular velocity in degrees per second (counter-clockwise positive).
    float angularVelocity() const;
    // Sets the angular velocity; NaN is refused with a log line.
    void setAngularVelocity(float degreesPerSecond);

    // Shorthands for bodyType == Kinematic; setKinematic(false) makes the body dynamic.
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool kinematic);

    // The body's position and rotation (degrees) as the simulation holds them.
    Vector2 position() const;
    float rotation() const;
    // Teleports the body (and its transform, keeping z); NaN is refused with a log line.
    void setPosition(Vector2 p);
    // Moves a kinematic body to `p` during the next step, by the velocity that takes it there.
    void movePosition(Vector2 p);

    // Pushes the body at its centre of mass; a no-op for bodies that are not dynamic.
    void addForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Whether the simulation has put the body to sleep; wakeUp makes it move again.
    bool isSleeping() const;
    void wakeUp();

    // The enabled colliders that belong to this body, in their stable order.
    std::vector<Collider2D*> attachedColliders() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;

    // Creates the simulation body now when this body is registered but not yet simulated.
    void ensureBody();

    b2Body* body_ = nullptr;
    bool registered_ = false;
    std::size_t slot_ = 0;               // place in the system's body list while registered
    std::vector<Collider2D*> colliders_; // attached, in no particular order
    bool awakeAtWriteBack_ = true;       // a body that falls asleep in a step still has its pose written
    ObjectId carrier_;                   // the nearest rigid body above this one's object, when synced
    bool reportAfresh_ = false;          // the carrier changed: pairs end and begin in the next step
    std::uint64_t syncedVersion_ = 0;
    // The field values the body currently has, to notice writes.
    BodyType appliedType_ = BodyType::Dynamic;
    bool appliedSimulated_ = true;
    float appliedMass_ = 1;
    float appliedLinearDrag_ = 0;
    float appliedAngularDrag_ = 0.05f;
    float appliedGravityScale_ = 1;
    bool appliedFreezeRotation_ = false;
    bool massDirty_ = true;
    bool refusedFields_ = false;
    Vector2 pendingVelocity_;
    float pendingAngularVelocity_ = 0; // radians per second
    std::optional<Vector2> moveTarget_;
    Vector2 lastWrittenPosition_;
    float lastWrittenAngle_ = 0;
};

} // namespace engine::physics
