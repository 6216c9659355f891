#pragma once
// Value types of 2D physics: body types, surface materials, contacts, ray hits and bounds.

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace engine::physics {

class Collider2D;
class Body2D;

// How a body moves: by forces and gravity, only by the velocity it is given, or not at all.
enum class BodyType : int { Dynamic = 0, Kinematic = 1, Static = 2 };

// The surface of a collider. Frictions mix as the geometric mean, bounciness as the larger of the two.
struct PhysicsMaterial2D {
    ENGINE_RECORD(PhysicsMaterial2D)

    float friction = 0.4f;
    float bounciness = 0;
    ENGINE_FIELDS(friction, bounciness)

    bool operator==(const PhysicsMaterial2D&) const = default;
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return (max - min) * 0.5f; }
    // True when the point lies inside or on the edge.
    bool contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// One point of a solid contact, seen from the receiving collider: the normal points towards it.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0;
    float normalImpulse = 0;
};

// A solid contact as one side receives it. Valid during the callback only: the engine reuses it and
// the colliders and bodies it names may go at any time after; keep a Ref to what must outlive it. The
// other collider passed to a trigger callback is valid for the callback alike.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiving collider
    Body2D* body = nullptr;               // the other collider's body, or null
    Body2D* otherBody = nullptr;          // the receiving collider's body, or null
    std::vector<ContactPoint2D> contacts; // empty for an exit
    Vector2 relativeVelocity;             // the other body's velocity minus the receiving body's

    // The other collider's object and transform; assumes `collider` is set.
    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

// The result of a ray or line cast; false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0; // of the cast's length (0 for a ray that starts inside the collider)

    explicit operator bool() const { return collider != nullptr; }
    // The hit collider's body, or null; assumes a hit.
    Body2D* body() const;
    // The hit collider's transform; assumes a hit.
    Transform& transform() const;
};

} // namespace engine::physics
