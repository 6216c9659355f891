#pragma once
// The contact bookkeeping of the physics world (for the engine's physics module): the touching pairs
// of a step, the events that come from comparing them with the previous step's, and who hears them.

#include "engine/core/Math.h"

#include <cstdint>

class b2Body;
class b2Contact;

namespace engine {
class Component;
}

namespace engine::physics {

class Collider2D;

// The contact callbacks a component can receive.
enum class ContactKind {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

// Whether the component wants this callback; every delivery decision goes through here.
bool listensFor(const Component& component, ContactKind kind);

// Two colliders touching at the end of a step; `a` comes first in the stable order.
struct ContactPair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    b2Body* bodyA = nullptr; // the simulation bodies that carry a and b
    b2Body* bodyB = nullptr;
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    bool trigger = false;
    bool removed = false;       // a side left the world after the step; its exits went out then
    bool continued = false;     // touching at the end of the step before too
    std::uint32_t firstRaw = 0; // the pair's simulation contacts in the step's sorted contact list
    std::uint32_t rawCount = 0;
    std::uint32_t firstPoint = 0; // its contact points (normals from a to b) in the step's point list
    std::uint32_t pointCount = 0;
    Vector2 velocityA;
    Vector2 velocityB;

    bool sameKey(const ContactPair& o) const {
        return keyA == o.keyA && keyB == o.keyB && trigger == o.trigger;
    }
    bool keyLess(const ContactPair& o) const;
};

// One touching contact of the simulation (or a trigger overlap the module found itself, without
// `contact`), before contacts of the same two colliders are merged into a pair.
struct RawContact {
    ContactPair pair;
    b2Contact* contact = nullptr;
    bool flipped = false;    // the contact's fixture A belongs to the pair's `b`
    std::uint32_t order = 0; // place in the step's contact list, so ties sort the same every run
};

// A callback due for a pair, and whether each side has a component that listens for it (as of the
// moment the event was made).
struct PairEvent {
    ContactKind kind;
    const ContactPair* pair;
    bool heardByA = false;
    bool heardByB = false;
};

} // namespace engine::physics
