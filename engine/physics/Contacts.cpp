/*
 * Turns the contacts of a physics step into enter, stay and exit callbacks on components.
 * collectPairs gathers Box2D contacts and trigger overlaps found by the module into pairs sorted
 * by collider sequence, diffPairs compares them with the previous pairs and queues events, and
 * deliver calls the listeners of both sides. The order matters: events point into pairs and
 * previousPairs, and contact points are read through raw. Outside that path, endPairsOf ends a
 * collider's pairs at once, and anyPairOf answers touch queries from the same list.
 */
#include "engine/physics/Contacts.h"

#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/data/Project.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <tuple>

namespace engine::physics {

// A component hears a contact callback only when its type overrides it, so resting geometry with
// no listener builds nothing per pair.
bool listensFor(const Component& component, ContactKind kind) {
    // Indexed by the numeric value of ContactKind, so the entries must stay in the order of that
    // enum.
    static constexpr Callback callbacks[] = {Callback::TriggerEnter,  Callback::TriggerStay,
                                             Callback::TriggerExit,   Callback::CollisionEnter,
                                             Callback::CollisionStay, Callback::CollisionExit};
    return component.overrides(callbacks[static_cast<std::size_t>(kind)]);
}

// Orders pairs for the merge in diffPairs. The trigger flag is part of the key, so a touching pair
// (3, 7) that turns from solid to trigger gets a CollisionExit and a TriggerEnter rather than a
// stay.
bool ContactPair::keyLess(const ContactPair& o) const {
    return std::tie(keyA, keyB, trigger) < std::tie(o.keyA, o.keyB, o.trigger);
}

namespace {

bool isExit(ContactKind kind) {
    return kind == ContactKind::TriggerExit || kind == ContactKind::CollisionExit;
}

} // namespace

// Offers visit the listening components of the collider's own object, then those of its body's
// object when that is a different one. A visit that returns true stops the scan: heard() stops at
// the first listener, while deliverSide returns false to gather them all.
template <class Visit>
bool PhysicsSystem::Impl::anyReceiver(const Collider2D& self, ContactKind kind, Visit&& visit) {
    auto scan = [&](const GameObject& g) {
        for (const auto& comp : g.components())
            if (listensFor(*comp, kind) && visit(*comp)) return true;
        return false;
    };
    if (scan(self.gameObject())) return true;
    const Body2D* rb = self.attached_;
    return rb && &rb->gameObject() != &self.gameObject() && scan(rb->gameObject());
}

// Visits the pairs of one collider without walking the whole list. Pairs are sorted by keyA, which
// finds those where it is `a`; pairsByB holds slots sorted by keyB for the rest. With pairs (1,3),
// (1,4), (2,3), (3,5), pairsByB is 0, 2, 1, 3, and collider 3 visits slots 0 and 2, then 3.
template <class Visit>
bool PhysicsSystem::Impl::anyPairWith(std::uint64_t sequence, Visit&& visit) {
    // Pairs where the collider is `b` have a smaller keyA, so they come first in pair order.
    if (pairsByBStale) {
        // The index is built on the first lookup after a rebuild, so steps in which nobody asks do
        // not pay for the sort.
        pairsByBStale = false;
        pairsByB.resize(pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) pairsByB[i] = static_cast<std::uint32_t>(i);
        std::sort(pairsByB.begin(), pairsByB.end(), [&](std::uint32_t x, std::uint32_t y) {
            return std::tie(pairs[x].keyB, pairs[x].keyA) < std::tie(pairs[y].keyB, pairs[y].keyA);
        });
    }
    auto b = std::lower_bound(pairsByB.begin(), pairsByB.end(), sequence,
                              [&](std::uint32_t slot, std::uint64_t s) { return pairs[slot].keyB < s; });
    for (; b != pairsByB.end() && pairs[*b].keyB == sequence; ++b)
        if (visit(pairs[*b])) return true;
    auto a = std::lower_bound(pairs.begin(), pairs.end(), sequence,
                              [](const ContactPair& p, std::uint64_t s) { return p.keyA < s; });
    for (; a != pairs.end() && a->keyA == sequence; ++a)
        if (visit(*a)) return true;
    return false;
}

// Tests the collider on the other side of each pair that a removal has not ended, and stops at the
// first match.
bool PhysicsSystem::Impl::anyPairOf(const Collider2D& c, const std::function<bool(const Collider2D&)>& test) {
    return anyPairWith(c.sequence_,
                       [&](const ContactPair& p) { return !p.removed && test(p.a == &c ? *p.b : *p.a); });
}

// Ends every pair of the collider between steps. Pairs are flagged rather than erased, because
// pairsByB holds slots and queued events hold pointers into the list. The exits are gathered first
// and delivered after the walk, since their callbacks may remove further colliders and come back
// here.
void PhysicsSystem::Impl::endPairsOf(Collider2D& c, bool deliverExits) {
    std::vector<PairEvent> exits;
    anyPairWith(c.sequence_, [&](ContactPair& p) {
        if (!p.removed) {
            p.removed = true;
            // Forces the next collectPairs to rebuild, which drops the flagged pairs from the
            // list.
            contactsChanged = true;
            // Only a delivery asks who listens: a collider being destroyed with its object must not
            // look at that object's components, some of which may be gone already.
            if (deliverExits)
                exits.push_back(
                    eventFor(p.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, p));
        }
        return false;
    });
    if (deliverExits) deliver(exits, false);
}

// ---- the pairs of a step ------------------------------------------------------------------------

bool PhysicsSystem::Impl::collectPairs() {
    const bool manual = manualTriggersDue;
    if (!contactsChanged && !manual) {
        // Nothing began or ended touching: the pairs stand, with the bodies' present velocities.
        for (ContactPair& p : pairs) {
            // Marked as continued so that diffPairs sends stays; a removal sets contactsChanged,
            // which keeps flagged pairs out of this shortcut.
            p.continued = true;
            p.velocityA = fromB2(p.bodyA->GetLinearVelocity());
            p.velocityB = fromB2(p.bodyB->GetLinearVelocity());
        }
        previousPairs.clear();
        return false;
    }
    raw.clear();
    auto byContact = [](const BeginVelocity& v, const b2Contact* c) { return std::less<>{}(v.contact, c); };
    // Sorted by contact address so that each contact below finds its record by binary search;
    // std::less gives pointers a total order where a plain < need not.
    std::sort(
        beginVelocities.begin(), beginVelocities.end(),
        [](const BeginVelocity& x, const BeginVelocity& y) { return std::less<>{}(x.contact, y.contact); });
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        // Box2D's contact list also holds fixtures whose bounding boxes overlap without the shapes
        // touching.
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = colliderOf(fa);
        Collider2D* cb = colliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        RawContact r;
        r.contact = contact;
        // The collider with the lower sequence becomes `a` whichever fixture Box2D lists first, so
        // a pair keeps the same key from step to step.
        r.flipped = cb->sequence_ < ca->sequence_;
        r.order = static_cast<std::uint32_t>(raw.size());
        ContactPair& p = r.pair;
        p.a = r.flipped ? cb : ca;
        p.b = r.flipped ? ca : cb;
        p.bodyA = (r.flipped ? fb : fa)->GetBody();
        p.bodyB = (r.flipped ? fa : fb)->GetBody();
        p.keyA = p.a->sequence_;
        p.keyB = p.b->sequence_;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
        // The solver has already changed the velocities of bodies that met in this step, so a
        // recorded velocity from the start of the contact takes precedence. It is in fixture order
        // and gets flipped with the rest below.
        if (auto it = std::lower_bound(beginVelocities.begin(), beginVelocities.end(), contact, byContact);
            it != beginVelocities.end() && it->contact == contact) {
            va = it->a;
            vb = it->b;
        }
        p.velocityA = fromB2(r.flipped ? vb : va);
        p.velocityB = fromB2(r.flipped ? va : vb);
        raw.push_back(r);
    }
    const std::size_t reported = raw.size();
    if (manual) addManualTriggers();
    // Box2D does not report the end of an overlap the module found itself: look again next step.
    contactsChanged = raw.size() > reported;
    // The order of discovery breaks ties, since std::sort does not keep equal elements in place;
    // it also decides which contact gives a merged pair its velocities.
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        return std::tie(x.pair.keyA, x.pair.keyB, x.pair.trigger, x.order) <
               std::tie(y.pair.keyA, y.pair.keyB, y.pair.trigger, y.order);
    });
    // Colliders made of several fixtures touch through several contacts: they make one pair.
    std::swap(previousPairs, pairs);
    pairs.clear();
    pairsByBStale = true;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Equal keys lie side by side after the sort, so each pair covers one run of raw. Raw keys
        // (2,7), (2,7), (4,5) become a pair with firstRaw 0 and rawCount 2, and one with firstRaw
        // 2 and rawCount 1.
        if (!pairs.empty() && pairs.back().sameKey(raw[i].pair)) {
            ++pairs.back().rawCount;
            continue;
        }
        ContactPair& p = pairs.emplace_back(raw[i].pair);
        p.firstRaw = static_cast<std::uint32_t>(i);
        p.rawCount = 1;
    }
    return true;
}

// Picks the triggers that need a search by hand: those on an enabled static or kinematic body.
// Contacts of a trigger on a dynamic body come from Box2D itself.
bool PhysicsSystem::Impl::testedByModule(const Collider2D& t) const {
    // Without a rigid body of its own, its partner would need a kinematic or static one.
    return (t.attached_ || anyStillBody) && t.host_ && t.host_->GetType() != b2_dynamicBody &&
           t.host_->IsEnabled();
}

void PhysicsSystem::Impl::addManualTriggers() {
    // Box2D makes no contact unless one body is dynamic; a trigger must still sense kinematic and
    // static bodies, as long as one of the two colliders has a rigid body.
    for (Collider2D* t : triggers) {
        if (!testedByModule(*t)) continue;
        for (b2Fixture* ft : t->fixtures_) {
            for (int ct = 0; ct < ft->GetShape()->GetChildCount(); ++ct) {
                // The child's box only narrows down the candidates; b2TestOverlap below decides on
                // the real shapes.
                fixturesIn(world, childBox(*ft, ct), scratchFixtures);
                for (b2Fixture* fx : scratchFixtures) {
                    b2Body* bx = fx->GetBody();
                    Collider2D* x = colliderOf(fx);
                    // Dynamic partners are left out because Box2D already reports them, and a
                    // second entry would only repeat the pair.
                    if (!x || x == t || bx == t->host_ || bx->GetType() == b2_dynamicBody || !bx->IsEnabled())
                        continue;
                    if (!t->attached_ && !x->attached_) continue;
                    // Of two triggers with sequences 3 and 8, 3 adds the pair and 8 skips it.
                    if (x->isTrigger && x->sequence_ < t->sequence_) continue; // the other trigger reports it
                    // b2TestOverlap knows nothing but geometry, so the layer rules have to be
                    // applied here.
                    if (!data::Project::layersCollide(t->gameObject().layer(), x->gameObject().layer()))
                        continue;
                    bool overlap = false;
                    for (int cx = 0; cx < fx->GetShape()->GetChildCount() && !overlap; ++cx)
                        overlap = b2TestOverlap(ft->GetShape(), ct, fx->GetShape(), cx,
                                                t->host_->GetTransform(), bx->GetTransform());
                    if (!overlap) continue;
                    // No contact is assigned to this entry. That holds because the pair is marked
                    // as a trigger, and diffPairs calls addPoints, which reads the contact, for
                    // non-trigger pairs only.
                    RawContact r;
                    r.flipped = x->sequence_ < t->sequence_;
                    r.order = static_cast<std::uint32_t>(raw.size());
                    ContactPair& p = r.pair;
                    p.a = r.flipped ? x : t;
                    p.b = r.flipped ? t : x;
                    p.bodyA = p.a->host_;
                    p.bodyB = p.b->host_;
                    p.keyA = p.a->sequence_;
                    p.keyB = p.b->sequence_;
                    p.trigger = true;
                    p.velocityA = fromB2(p.bodyA->GetLinearVelocity());
                    p.velocityB = fromB2(p.bodyB->GetLinearVelocity());
                    raw.push_back(r);
                }
            }
        }
    }
}

// Walks the two sorted lists side by side and queues exits first, then enters, then stays. With
// previous pairs (1,2), (1,4) and present pairs (1,4), (2,3), the first ends, (1,4) continues and
// (2,3) begins. Without a rebuild the walk is skipped and the flags set by collectPairs stand.
void PhysicsSystem::Impl::diffPairs(bool rebuilt) {
    events.clear();
    points.clear();
    // Pairs that a removal already ended sent their exits then, and count as absent.
    std::size_t i = 0, j = 0;
    while (rebuilt && (i < previousPairs.size() || j < pairs.size())) {
        // A pair that was removed and touches again finds no match here, so it gets a fresh enter
        // after the exit already sent.
        if (i < previousPairs.size() && previousPairs[i].removed) {
            ++i;
        } else if (j == pairs.size() || (i < previousPairs.size() && previousPairs[i].keyLess(pairs[j]))) {
            const ContactPair& p = previousPairs[i++];
            events.push_back(eventFor(p.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, p));
        } else if (i == previousPairs.size() || pairs[j].keyLess(previousPairs[i])) {
            pairs[j++].continued = false;
        } else {
            pairs[j++].continued = true;
            ++i;
        }
    }
    // Two passes over the same list put every enter ahead of the first stay.
    for (bool stays : {false, true})
        for (ContactPair& p : pairs) {
            if (p.continued != stays) continue;
            const ContactKind kind = p.trigger
                                         ? (stays ? ContactKind::TriggerStay : ContactKind::TriggerEnter)
                                         : (stays ? ContactKind::CollisionStay : ContactKind::CollisionEnter);
            const PairEvent e = eventFor(kind, p);
            if (!e.heardByA && !e.heardByB) continue; // resting geometry: nothing to deliver
            events.push_back(e);
            // Points are copied only for collision pairs somebody hears, and while raw still
            // describes this step.
            if (!p.trigger) addPoints(p);
        }
}

bool PhysicsSystem::Impl::heard(Collider2D& c, ContactKind kind) {
    // Recomputed only after components were added somewhere: one that left can only make the answer
    // too generous, and delivery looks at the components again.
    if (const std::uint64_t added = GameObject::componentsAdded(); c.listenersSeen_ != added) {
        c.listenersSeen_ = added;
        c.listeners_ = 0;
        // CollisionExit has to remain the last kind for this loop to cover them all. Listeners for
        // TriggerEnter (bit 0) and CollisionStay (bit 4) give 1 + 16 = 17.
        for (int k = 0; k <= static_cast<int>(ContactKind::CollisionExit); ++k)
            if (anyReceiver(c, static_cast<ContactKind>(k), [](Component&) { return true; }))
                c.listeners_ |= static_cast<std::uint8_t>(1u << k);
    }
    return (c.listeners_ >> static_cast<int>(kind)) & 1u;
}

// Keeps the address of the pair, so the list that holds it must not grow or be cleared until the
// event is delivered.
PairEvent PhysicsSystem::Impl::eventFor(ContactKind kind, const ContactPair& pair) {
    return {kind, &pair, heard(*pair.a, kind), heard(*pair.b, kind)};
}

// Appends the points of all the pair's contacts as one run: with 3 points stored and two contacts
// of 2 points each, firstPoint is 3 and pointCount 4.
void PhysicsSystem::Impl::addPoints(ContactPair& pair) {
    pair.firstPoint = static_cast<std::uint32_t>(points.size());
    for (std::uint32_t k = pair.firstRaw; k < pair.firstRaw + pair.rawCount; ++k) {
        const RawContact& r = raw[k];
        b2WorldManifold wm;
        r.contact->GetWorldManifold(&wm);
        const b2Manifold* m = r.contact->GetManifold();
        // Box2D's normal points from fixture A to fixture B; negating it for flipped contacts
        // makes it point from the pair's a to its b.
        const Vector2 n = fromB2(wm.normal) * (r.flipped ? -1.0f : 1.0f);
        for (int q = 0; q < m->pointCount; ++q)
            points.push_back({fromB2(wm.points[q]), n, wm.separations[q], m->points[q].normalImpulse});
    }
    pair.pointCount = static_cast<std::uint32_t>(points.size()) - pair.firstPoint;
}

// ---- callbacks ----------------------------------------------------------------------------------

void PhysicsSystem::Impl::deliver(const std::vector<PairEvent>& due, bool requireRegistered) {
    for (const PairEvent& e : due) {
        Collider2D* a = e.pair->a;
        Collider2D* b = e.pair->b;
        // A callback earlier in the list may have removed either collider; its exits went out then.
        auto live = [&] {
            return requireRegistered ? (a->registered_ && b->registered_) : (a->alive() && b->alive());
        };
        if (!live()) continue;
        if (e.heardByA) deliverSide(e, *a, *b, true);
        // Checked again because the callbacks of side a may have removed either collider.
        if (e.heardByB && live()) deliverSide(e, *b, *a, false);
    }
}

void PhysicsSystem::Impl::deliverSide(const PairEvent& e, Collider2D& self, Collider2D& other, bool selfIsA) {
    // Callbacks may remove colliders, whose exits are delivered at once: each depth has its own frame.
    if (deliveryDepth == frames.size()) frames.emplace_back();
    // This reference stays in use while nested deliveries append to frames, so growth of that
    // container must leave references to its elements valid.
    DeliveryFrame& frame = frames[deliveryDepth];
    frame.receivers.clear();
    // Receivers are gathered before any is called, because a callback may add or remove components
    // during the scan.
    anyReceiver(self, e.kind, [&](Component& c) {
        frame.receivers.push_back(&c);
        return false;
    });
    if (frame.receivers.empty()) return;
    const ContactPair& pair = *e.pair;
    Collision2D& collision = frame.collision;
    if (!pair.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.body = other.attached_;
        collision.otherBody = self.attached_;
        collision.contacts.clear();
        if (!isExit(e.kind)) {
            // The normal handed over points from the other collider towards self: a pair normal of
            // (1, 0) reaches a as (-1, 0) and b unchanged.
            const float sign = selfIsA ? -1.0f : 1.0f; // pair normals point from a to b
            for (std::uint32_t k = pair.firstPoint; k < pair.firstPoint + pair.pointCount; ++k) {
                const ContactPoint2D& cp = points[k];
                collision.contacts.push_back({cp.point, cp.normal * sign, cp.separation, cp.normalImpulse});
            }
        }
        // The other side's velocity minus self's: with a moving at (3, 0) and b at rest, a
        // receives (-3, 0) and b receives (3, 0).
        collision.relativeVelocity =
            selfIsA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    }
    // The destructor restores the depth on every way out, including the early return below.
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(deliveryDepth);
    for (Component* r : frame.receivers) {
        // An earlier receiver may have destroyed or disabled this one.
        if (!r->alive() || !r->isActiveAndEnabled()) continue;
        if (!other.alive()) return;
        switch (e.kind) {
        case ContactKind::TriggerEnter: r->onTriggerEnter(other); break;
        case ContactKind::TriggerStay: r->onTriggerStay(other); break;
        case ContactKind::TriggerExit: r->onTriggerExit(other); break;
        case ContactKind::CollisionEnter: r->onCollisionEnter(collision); break;
        case ContactKind::CollisionStay: r->onCollisionStay(collision); break;
        case ContactKind::CollisionExit: r->onCollisionExit(collision); break;
        }
    }
}

} // namespace engine::physics
