#pragma once
// The physics world's internals, shared by the system, the query functions and the components.

#include "engine/physics/Contacts.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Shapes.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::physics {

class Collider2D;
class Body2D;

struct PhysicsSystem::Impl : b2ContactFilter, b2ContactListener {
    explicit Impl(Engine& engine);

    // Component registration (from onEnable / onDisable). Removal is constant time apart from the
    // collider's own pairs: its list slot becomes a hole that the next sync closes.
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
    std::vector<RaycastHit2D> cast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                                   bool firstOnly);

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // The colliders attached to the body, in stable order.
    std::vector<Collider2D*> attachedTo(const Body2D& rb);
    // Whether `test` holds for a live pair of the collider from the latest step (given the other side).
    bool anyPairOf(const Collider2D& c, const std::function<bool(const Collider2D& other)>& test);

    Engine& engine;
    b2World world;
    std::vector<Collider2D*> colliders; // registered, in stable order; null where one left since the sync
    std::vector<Body2D*> bodies;        // registered, in registration order; null as above
    std::vector<Collider2D*> triggers;  // the registered triggers with fixtures, as of the latest sync
    bool typeChanged = false;           // a body changed its type in the latest sync
    bool afreshDue = false;             // some body's carrier changed since the latest step
    bool manualTriggersDue = false;     // one of them is tested by the module itself (latest sync)
    bool anyStillBody = false;          // a kinematic or static rigid body is simulated (latest sync)
    bool listHoles = false;             // colliders or bodies hold nulls
    bool collidersUnsorted = false;     // a collider came back with an earlier sequence than the last
    std::vector<ContactPair> pairs;     // touching at the end of the latest step, sorted by key
    std::uint64_t nextSequence = 0;
    bool structureDirty = true;
    bool dirty = true;
    bool shuttingDown = false;
    bool stepping = false;
    int syncedFrame = -1;
    std::uint64_t seenLayerChanges = ~std::uint64_t{0}; // GameObject::layerChanges() at the latest sync
    // Transform::latestVersion() when the latest sync had every collider's and body's version in step;
    // ~0 while some have none yet. While it holds, no transform moved and none need be read.
    std::uint64_t seenTransforms = ~std::uint64_t{0};
    std::array<std::uint32_t, 32> matrix{};
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    std::function<std::optional<SortingKey>(const Collider2D&)> sortingKey;
    // The body velocities of contacts that began touching in the current step, as they began.
    struct BeginVelocity {
        b2Contact* contact;
        b2Vec2 a;
        b2Vec2 b;
    };
    std::vector<BeginVelocity> beginVelocities;
    std::vector<ShapePiece> scratchPieces;
    std::vector<b2Fixture*> scratchFixtures;
    std::vector<std::pair<Body2D*, b2Vec2>> scratchRestore;

    // The enabled rigid body nearest to the collider on its object or its parents, or null.
    static Body2D* nearestBody(const Collider2D& c);
    // The same search from a transform upward.
    static Body2D* nearestBody(const Transform* from);

private:
    // What one level of (possibly nested) delivery needs; kept between steps so nothing is allocated.
    struct DeliveryFrame {
        std::vector<Component*> receivers;
        Collision2D collision;
    };

    void compactLists();
    // Ends the pairs of the colliders of bodies whose carrier changed, sending their exits; the step
    // then finds them again as enters. Says whether any body was due.
    bool reportAfresh();
    // Notes the body's carrier, and when it differs from the one noted before, that it is due.
    void noteCarrier(Body2D& rb, bool report);
    // Ends the collider's pairs, whose exits it sends now or never.
    void endPairsOf(Collider2D& c, bool deliverExits);
    // Calls `visit` on the pairs of the collider with this sequence, in pair order, until it returns true.
    template <class Visit>
    bool anyPairWith(std::uint64_t sequence, Visit&& visit);
    // Calls `visit` on each component that hears `kind` for the collider (its object's, then its
    // body's object's); stops when `visit` returns true and says whether it did.
    template <class Visit>
    static bool anyReceiver(const Collider2D& self, ContactKind kind, Visit&& visit);
    void attach(Collider2D& c, Body2D* rb);
    // Creates the simulation body or follows the body's fields and, when some transform `moved`, a
    // move of its own.
    void syncBody(Body2D& rb, bool moved);
    void applyBodyFields(Body2D& rb);
    void applyMass(Body2D& rb);
    // Follows a move of the collider's transform (now at `version`), a change of the body it belongs
    // to, or, when `changed`, a write to its shape values.
    void syncCollider(Collider2D& c, std::uint64_t version, bool changed);
    void refilter(Collider2D& c);
    // Validates the collider's fields and puts its fixtures where they now belong.
    void rebuildCollider(Collider2D& c);
    void detachFixtures(Collider2D& c);
    void destroyOwnBody(Collider2D& c);
    void wakeAround(const b2AABB& box);
    void writeBack();
    // Brings `pairs` up to the step just taken. When contacts began or ended (or might have) it
    // rebuilds them, the old ones going to previousPairs, and says so; otherwise every pair stays.
    bool collectPairs();
    // Whether the trigger must be tested against non-dynamic colliders by the module itself.
    bool testedByModule(const Collider2D& t) const;
    void addManualTriggers();
    // Fills `events` with the exits, enters and stays of the step, and the points that enters and
    // stays of solid pairs with a listener need.
    void diffPairs(bool rebuilt);
    void addPoints(ContactPair& pair);
    // Whether a component of the collider's object or its body's object listens for `kind`.
    static bool heard(Collider2D& c, ContactKind kind);
    static PairEvent eventFor(ContactKind kind, const ContactPair& pair);
    void deliver(const std::vector<PairEvent>& events, bool requireRegistered);
    void deliverSide(const PairEvent& e, Collider2D& self, Collider2D& other, bool selfIsA);

    std::vector<ContactPair> previousPairs;
    // Set by Box2D's begin and end reports and by whatever changes pairs without them (a trigger flag,
    // a removal, overlaps the module finds itself); clear when the pairs of the latest step still hold.
    bool contactsChanged = true;
    // Places in `pairs` ordered by (keyB, keyA), made on the first need after a step.
    std::vector<std::uint32_t> pairsByB;
    bool pairsByBStale = true;
    std::vector<RawContact> raw;
    std::vector<ContactPoint2D> points;
    std::vector<PairEvent> events;
    std::deque<DeliveryFrame> frames; // one per delivery depth; a deque keeps frames in use in place
    std::size_t deliveryDepth = 0;
};

// The collider a fixture belongs to.
inline Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
inline b2Vec2 toB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The frame mapping a collider's local space into world space (position, z rotation, lossy scale).
ShapeFrame worldFrameOf(const Collider2D& c);
// Every fixture whose box overlaps `box`, into `out` (cleared first), or as a new list.
// The box around one child of a fixture's shape where its body stands now. Box2D keeps a box per
// child only while the body is enabled (a disabled body has no broad-phase proxies), so this one is
// worked out from the shape.
b2AABB childBox(const b2Fixture& f, int child);
// The box around every child of the fixture's shape.
b2AABB fixtureBox(const b2Fixture& f);
void fixturesIn(b2World& world, const b2AABB& box, std::vector<b2Fixture*>& out);
std::vector<b2Fixture*> fixturesIn(b2World& world, const b2AABB& box);

} // namespace engine::physics
