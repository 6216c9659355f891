#pragma once
// The physics world's internals, shared by the system, the query functions and the components.

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Shapes.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::physics {

class Collider2D;
class Body2D;

// Two colliders in contact at the end of a step; `a` comes first in the stable order.
struct ContactPair {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    bool trigger = false;
    std::vector<ContactPoint2D> contacts; // normals point from a to b
    Vector2 velocityA;
    Vector2 velocityB;

    bool sameKey(const ContactPair& o) const { return keyA == o.keyA && keyB == o.keyB && trigger == o.trigger; }
    bool keyLess(const ContactPair& o) const;
};

struct PhysicsSystem::Impl : b2ContactFilter, b2ContactListener {
    explicit Impl(Engine& engine);

    // Component registration (from onEnable / onDisable).
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c, bool deliver = true);
    void addBody(Body2D& rb);
    void removeBody(Body2D& rb);

    void sync();
    // Syncs unless nothing could have changed since the latest sync of this frame.
    void prepareQuery();
    void step();

    // True when the collider takes part in a query with this mask.
    bool accepts(const Collider2D& c, LayerMask mask, bool includeTriggers) const;
    // Colliders whose fixtures pass `test`, near `box`, unique and in stable order.
    std::vector<Collider2D*> query(const b2AABB& box, const std::function<bool(b2Fixture&, int child)>& test,
                                   LayerMask mask, bool includeTriggers);
    // Colliders overlapping the given one, not on its body, in stable order.
    std::vector<Collider2D*> overlapOf(const Collider2D& collider, LayerMask mask);
    std::vector<RaycastHit2D> cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask, bool firstOnly);

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    Engine& engine;
    b2World world;
    std::vector<Collider2D*> colliders; // registered, in stable order
    std::vector<Body2D*> bodies;   // registered, in registration order
    std::vector<ContactPair> pairs;     // touching at the end of the latest step, sorted by key
    std::uint64_t nextSequence = 0;
    bool structureDirty = true;
    bool dirty = true;
    bool shuttingDown = false;
    bool stepping = false;
    int syncedFrame = -1;
    std::array<std::uint32_t, 32> matrix{};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::function<std::optional<SortingKey>(const Collider2D&)> sortingKey;
    std::unordered_map<b2Contact*, std::pair<b2Vec2, b2Vec2>> beginVelocities;
    std::vector<float> scratchKey;

    // The enabled rigid body nearest to the collider on its object or its parents, or null.
    static Body2D* nearestBody(const Collider2D& c);

private:
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        ContactPair pair;
    };

    void syncBody(Body2D& rb);
    void applyBodyFields(Body2D& rb);
    void applyMass(Body2D& rb);
    void syncCollider(Collider2D& c, bool refilterAll);
    void detachFixtures(Collider2D& c);
    void destroyOwnBody(Collider2D& c);
    void wakeAround(const b2AABB& box);
    void writeBack();
    void collectPairs(std::vector<ContactPair>& out);
    void addManualTriggers(std::vector<ContactPair>& out);
    void deliver(const std::vector<Event>& events, bool requireRegistered);
    void deliverSide(const Event& e, Collider2D& self, Collider2D& other, bool selfIsA);
};

// The collider a fixture belongs to.
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
inline b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The frame mapping a collider's local space into world space (position, z rotation, lossy scale).
ShapeFrame worldFrameOf(const Collider2D& c);
// Every fixture whose box overlaps `box`.
std::vector<b2Fixture*> fixturesIn(b2World& world, const b2AABB& box);

} // namespace engine::physics
