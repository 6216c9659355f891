/*
 * Mirrors body and collider components into a Box2D world, steps that world and writes the
 * resulting poses back to the transforms. Registration only records components and raises dirty
 * flags; sync() does the building, bodies before colliders, because a collider attaches to the
 * nearest ancestor whose simulation body exists. step() runs sync, the solver, write-back, pair
 * comparison and callback delivery in that order, while queries go through prepareQuery() to get
 * an up-to-date world. Changes are found by comparing component fields with "applied" copies and
 * transform versions with the last ones seen, so an untouched object costs little.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Project.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

// Collects candidates into a vector the caller can reuse, dropping its old contents first.
// QueryAABB tests the enlarged boxes of Box2D's broad phase, so a fixture reported here may still
// lie slightly outside the box; callers needing exactness must test the shape.
void fixturesIn(b2World& world, const b2AABB& box, std::vector<b2Fixture*>& out) {
    struct Finder : b2QueryCallback {
        std::vector<b2Fixture*>* found;
        bool ReportFixture(b2Fixture* f) override {
            found->push_back(f);
            // Returning true keeps the query going; false would stop it at the first fixture.
            return true;
        }
    } finder;
    out.clear();
    finder.found = &out;
    world.QueryAABB(&finder, box);
}

std::vector<b2Fixture*> fixturesIn(b2World& world, const b2AABB& box) {
    std::vector<b2Fixture*> found;
    fixturesIn(world, box, found);
    return found;
}

ENGINE_MODULE(PhysicsSystem, 100)

namespace {

// Solver passes per step, handed to world.Step: higher counts give stiffer contacts and stacks at
// more cost, and changing either one changes simulation results.
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    // Dynamic also catches values outside the enum; applyBodyFields refuses such values before
    // they become the applied type.
    default: return b2_dynamicBody;
    }
}

} // namespace

b2AABB childBox(const b2Fixture& f, int child) {
    b2AABB box;
    f.GetShape()->ComputeAABB(&box, f.GetBody()->GetTransform(), child);
    return box;
}

// Tight world box of a fixture at its body's current pose, worked out from the shape rather than
// taken from the broad phase. Child 0 seeds the box because a fresh b2AABB holds no usable bounds
// to combine with.
b2AABB fixtureBox(const b2Fixture& f) {
    b2AABB box = childBox(f, 0);
    for (int i = 1; i < f.GetShape()->GetChildCount(); ++i) box.Combine(childBox(f, i));
    return box;
}

// Position, rotation as cosine and sine, and scale of the collider's transform in world space.
// Rotation is kept as a pair so that rebuildCollider can subtract the body's angle with products
// alone.
ShapeFrame worldFrameOf(const Collider2D& c) {
    const Transform& t = c.transform();
    const Vector3 p = t.position();
    const float a = t.eulerZ() * math::Deg2Rad;
    const Vector3 s = t.lossyScale();
    return ShapeFrame{{p.x, p.y}, std::cos(a), std::sin(a), {s.x, s.y}};
}

// ---- system -----------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsSystem::~PhysicsSystem() = default;

// Goes through the current engine on every call, so callers must accept null when none is running.
PhysicsSystem* PhysicsSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::fixedStep() { impl_->step(); }
void PhysicsSystem::connect() {
    // The UI system is optional: without one no click handler is installed. The lambda captures
    // nothing, so it holds no pointer into this system.
    if (auto* ui = impl_->engine.system<ui::UiSystem>())
        ui->setClickColliderAt([](const ui::UiSystem::WorldPointOfLayer& world) {
            if (Collider2D* c = Physics2D::colliderAtPoint(world); c && c->alive())
                Physics2D::sendPointerClick(*c);
        });
}

// Only sets a flag: removeCollider still takes colliders out afterwards, but no longer delivers
// exit callbacks for them.
void PhysicsSystem::shutdown() { impl_->shuttingDown = true; }
void PhysicsSystem::sync() { impl_->sync(); }

// The hash depends on the order of the body list. Removal leaves a null and compactLists closes
// gaps without reordering, so the same registrations give the same order.
void PhysicsSystem::hashState(StateHasher& hasher) const {
    for (const Body2D* body : impl_->bodies) {
        if (!body) continue; // removed since the latest sync (none runs while the time scale is 0)
        hasher.add(body->gameObject().name());
        hasher.add(body->position());
        hasher.add(body->rotation());
        hasher.add(body->velocity());
        hasher.add(body->angularVelocity());
    }
}

PhysicsSystem::Impl::Impl(Engine& e) : engine(e), world(toB2(data::Project::settings().gravity)) {
    const auto& s = data::Project::settings();
    queriesHitTriggers = s.queriesHitTriggers;
    queriesStartInColliders = s.queriesStartInColliders;
    // A copy, kept so that sync can notice an edit of the project's matrix and refilter the
    // colliders. ShouldCollide reads the project itself.
    matrix = s.collisionMatrix;
    // The world keeps plain pointers to this object as filter and listener, so an Impl must stay
    // at one address for as long as its world lives.
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsSystem::Impl::addCollider(Collider2D& c) {
    if (c.registered_) return;
    // Given once and kept through later removals, so a collider registered again keeps its old
    // place in the order attachedTo sorts by. Zero means no number has been given yet.
    if (c.sequence_ == 0) c.sequence_ = ++nextSequence;
    c.registered_ = true;
    c.ownTransform_ = &c.transform();
    // The all-ones version marks the collider as not yet synced. Resetting seenTransforms as well
    // makes the next sync read transform versions; otherwise it would compare this marker with
    // itself and see no difference.
    c.syncedVersion_ = ~std::uint64_t{0};
    seenTransforms = ~std::uint64_t{0};
    c.slot_ = colliders.size();
    colliders.push_back(&c);
    dirty = true;
}

void PhysicsSystem::Impl::removeCollider(Collider2D& c, bool deliverExits) {
    if (!c.registered_) return;
    ENGINE_ASSERT(c.slot_ < colliders.size() && colliders[c.slot_] == &c);
    c.registered_ = false;
    // Fixtures go first: detachFixtures needs the host body alive, and needs attached_ still set
    // to mark that body's mass for recalculation.
    detachFixtures(c);
    destroyOwnBody(c);
    attach(c, nullptr);
    c.syncedVersion_ = ~std::uint64_t{0};
    // A null instead of an erase keeps the other colliders' slots valid, even while a loop is
    // walking the list; the next sync compacts it.
    colliders[c.slot_] = nullptr;
    listHoles = true;
    dirty = true;
    // Last, because exit callbacks can run game code, which must find the collider already out of
    // the lists and the world.
    endPairsOf(c, deliverExits && !shuttingDown);
}

void PhysicsSystem::Impl::addBody(Body2D& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.slot_ = bodies.size();
    bodies.push_back(&rb);
    structureDirty = true;
    dirty = true;
}

void PhysicsSystem::Impl::removeBody(Body2D& rb) {
    if (!rb.registered_) return;
    ENGINE_ASSERT(rb.slot_ < bodies.size() && bodies[rb.slot_] == &rb);
    rb.registered_ = false;
    bodies[rb.slot_] = nullptr;
    listHoles = true;
    // attach(c, nullptr) shrinks the list, which ends the loop. The fixtures must go before
    // DestroyBody, which would free them and leave the colliders holding dead pointers.
    while (!rb.colliders_.empty()) {
        Collider2D& c = *rb.colliders_.back();
        detachFixtures(c);
        attach(c, nullptr);
        c.syncedVersion_ = ~std::uint64_t{0};
    }
    // With the version markers above, this makes the next sync revisit the orphaned colliders,
    // which then join a body further up the hierarchy or get a static body of their own.
    seenTransforms = ~std::uint64_t{0};
    if (rb.body_) {
        // Saved so that the body resumes with the same motion if it is registered again: syncBody
        // creates the new simulation body from the pending velocities.
        rb.pendingVelocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.pendingAngularVelocity_ = rb.body_->GetAngularVelocity();
        world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    structureDirty = true;
    dirty = true;
}

// Moves a collider between body lists in constant time; null detaches it. Removal puts the last
// entry into the freed slot: taking A out of [A, B, C] leaves [C, B] with C's slot now 0. The list
// order therefore carries no meaning. Fixtures are not touched, so callers detach them beforehand.
void PhysicsSystem::Impl::attach(Collider2D& c, Body2D* rb) {
    if (c.attached_ == rb) return;
    if (Body2D* old = c.attached_) {
        ENGINE_ASSERT(c.attachedSlot_ < old->colliders_.size() && old->colliders_[c.attachedSlot_] == &c);
        Collider2D* last = old->colliders_.back();
        old->colliders_[c.attachedSlot_] = last;
        last->attachedSlot_ = c.attachedSlot_;
        old->colliders_.pop_back();
    }
    c.attached_ = rb;
    c.listenersSeen_ = ~std::uint64_t{0}; // the body's object may hold other listeners
    if (rb) {
        c.attachedSlot_ = rb->colliders_.size();
        rb->colliders_.push_back(&c);
    }
}

// Syncs first, since attachments are settled there, then returns a copy sorted by registration
// number because attach scrambles the stored order.
std::vector<Collider2D*> PhysicsSystem::Impl::attachedTo(const Body2D& rb) {
    prepareQuery();
    std::vector<Collider2D*> out = rb.colliders_;
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
    return out;
}

void PhysicsSystem::Impl::compactLists() {
    if (!listHoles) return;
    listHoles = false;
    // std::erase keeps the remaining order, so registration order survives; the slots are then
    // renumbered to match, as the asserts in removeCollider and removeBody demand.
    std::erase(colliders, nullptr);
    for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->slot_ = i;
    std::erase(bodies, nullptr);
    for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot_ = i;
}

// ---- keeping Box2D in step --------------------------------------------------------------------

void PhysicsSystem::Impl::prepareQuery() {
    // Registration changes force a sync at once; otherwise the first query of a frame runs one and
    // later queries in that frame reuse it.
    if (dirty || syncedFrame != Time::frameCount()) sync();
}

// Brings the world in line with the components. The order matters: lists are compacted so the
// loops meet no nulls, bodies are created before colliders look for them, and masses come last
// because adding or destroying fixtures makes Box2D recompute them from density.
void PhysicsSystem::Impl::sync() {
    syncedFrame = Time::frameCount();
    dirty = false;
    compactLists();
    bool refilterAll = false;
    if (const auto& m = data::Project::settings().collisionMatrix; m != matrix) {
        matrix = m;
        refilterAll = true;
    }
    // Layers are looked at only when some object's layer changed since the latest sync.
    const bool layersChanged = GameObject::layerChanges() != seenLayerChanges;
    seenLayerChanges = GameObject::layerChanges();
    // Versions are read only when some transform moved or some collider has none yet.
    const bool moved = Transform::latestVersion() != seenTransforms;
    anyStillBody = false;
    for (Body2D* rb : bodies) {
        syncBody(*rb, moved);
        // The applied fields say what the simulation body is, without reading it.
        anyStillBody = anyStillBody || (rb->appliedType_ != BodyType::Dynamic && rb->appliedSimulated_);
    }
    // Rebuilt from scratch on each sync. A trigger without fixtures, for example one whose shape
    // was refused from the start, is left out.
    triggers.clear();
    manualTriggersDue = false;
    for (Collider2D* c : colliders) {
        // This check runs for every collider each step, so it stays small and in line; any change
        // goes out of line.
        const std::uint64_t version = moved ? c->ownTransform_->version() : c->syncedVersion_;
        // This writer compares the collider's current shape fields with the stored key;
        // syncCollider makes a second pass that stores them.
        ShapeKeyWriter key(c->appliedKey_);
        c->writeKey(key);
        if (version != c->syncedVersion_ || key.changed() || structureDirty)
            syncCollider(*c, version, key.changed());
        // A collider rebuilt just above already carries its new layer in appliedLayer_, so the
        // layer test skips it; a changed matrix refilters regardless.
        if (refilterAll || (layersChanged && c->gameObject().layer() != c->appliedLayer_)) refilter(*c);
        if (c->isTrigger && !c->fixtures_.empty()) {
            triggers.push_back(c);
            manualTriggersDue = manualTriggersDue || testedByModule(*c);
        }
    }
    structureDirty = false;
    // Read after the loops, so that the next sync compares against the state this one has taken
    // in.
    seenTransforms = Transform::latestVersion();
    if (typeChanged) {
        // A body's new type drops its contacts; Box2D would find them again only at the end of
        // this step, so for one step every pair of the body would end and then begin again.
        // Finding them now lets this step's collision pass see them still touching. The world is
        // ours and not const; Box2D only hands out a const reference to its contact manager.
        typeChanged = false;
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    }
    for (Body2D* rb : bodies)
        if (rb->massDirty_) applyMass(*rb);
}

// Creates the simulation body on first sight, or moves it when its transform was changed from
// outside the simulation. Creation uses the applied values, which have passed the checks;
// applyBodyFields at the end then brings in whatever differs in the component.
void PhysicsSystem::Impl::syncBody(Body2D& rb, bool moved) {
    Transform& t = rb.transform();
    if (!rb.body_) {
        Vector3 p = t.position();
        if (!finite(Vector2(p))) {
            Log::warning("[Body2D] '" + rb.name() +
                         "': NaN or infinite position refused; the body starts at (0, 0)");
            p = Vector3::zero();
        }
        b2BodyDef def;
        def.type = toB2(rb.appliedType_);
        def.position = {p.x, p.y};
        def.angle = t.eulerZ() * math::Deg2Rad;
        def.linearVelocity = toB2(rb.pendingVelocity_);
        def.angularVelocity = rb.pendingAngularVelocity_;
        def.linearDamping = rb.appliedLinearDrag_;
        def.angularDamping = rb.appliedAngularDrag_;
        def.gravityScale = rb.appliedGravityScale_;
        def.fixedRotation = rb.appliedFreezeRotation_;
        def.enabled = rb.appliedSimulated_;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
        rb.body_ = world.CreateBody(&def);
        // Remembering the pose the simulation already has keeps writeBack from writing it to the
        // transform as if the body had moved.
        rb.lastWrittenPosition_ = {p.x, p.y};
        rb.lastWrittenAngle_ = def.angle;
        rb.syncedVersion_ = t.version();
        rb.massDirty_ = true;
        // A new body may now be the nearest one for existing colliders, so they all look for their
        // body again in this same sync.
        structureDirty = true;
        noteCarrier(rb, false);
    } else if (const std::uint64_t v = moved ? t.version() : rb.syncedVersion_; v != rb.syncedVersion_) {
        // Marked as seen even if the pose is refused below: one bad move warns once, not on every
        // step, and the simulation body stays where it was.
        rb.syncedVersion_ = v;
        // A change of parent moves the transform, so only a moved body can have changed its carrier.
        noteCarrier(rb, true);
        const Vector3 p = t.position();
        const float angle = t.eulerZ() * math::Deg2Rad;
        if (!finite(Vector2(p)) || !std::isfinite(angle)) {
            Log::warning("[Body2D] '" + rb.name() + "': NaN or infinite position refused");
        } else {
            rb.body_->SetTransform({p.x, p.y}, angle);
            if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
            rb.lastWrittenPosition_ = {p.x, p.y};
            rb.lastWrittenAngle_ = angle;
            wakeAround(rb.body_->GetFixtureList() ? fixtureBox(*rb.body_->GetFixtureList())
                                                  : b2AABB{{p.x, p.y}, {p.x, p.y}});
        }
    }
    applyBodyFields(rb);
}

// Copies edited component fields to the simulation body, touching only those that differ. Calling
// a Box2D setter needlessly is not free: SetType, for one, drops contacts when the type changes.
void PhysicsSystem::Impl::applyBodyFields(Body2D& rb) {
    // Applied values were valid, so fields that equal them need no check; this runs for every body.
    if (rb.bodyType == rb.appliedType_ && rb.simulated == rb.appliedSimulated_ &&
        rb.mass == rb.appliedMass_ && rb.linearDrag == rb.appliedLinearDrag_ &&
        rb.angularDrag == rb.appliedAngularDrag_ && rb.gravityScale == rb.appliedGravityScale_ &&
        rb.freezeRotation == rb.appliedFreezeRotation_)
        return;
    const bool typeOk = rb.bodyType == BodyType::Dynamic || rb.bodyType == BodyType::Kinematic ||
                        rb.bodyType == BodyType::Static;
    const bool ok = typeOk && std::isfinite(rb.mass) && rb.mass > 0 && std::isfinite(rb.linearDrag) &&
                    rb.linearDrag >= 0 && std::isfinite(rb.angularDrag) && rb.angularDrag >= 0 &&
                    std::isfinite(rb.gravityScale);
    if (!ok) {
        Log::warning(
            "[Body2D] '" + rb.name() +
            "': body type, mass (> 0), drags (>= 0) or gravity scale out of range; kept the previous values");
        // One bad value restores the whole checked group: a mass of -1 set together with a new
        // drag of 2 puts both back. Writing the old values into the component also keeps the
        // warning from repeating on the next sync. The two bools cannot be out of range and go
        // through.
        rb.bodyType = rb.appliedType_;
        rb.mass = rb.appliedMass_;
        rb.linearDrag = rb.appliedLinearDrag_;
        rb.angularDrag = rb.appliedAngularDrag_;
        rb.gravityScale = rb.appliedGravityScale_;
    }
    b2Body& b = *rb.body_;
    if (rb.bodyType != rb.appliedType_) {
        rb.appliedType_ = rb.bodyType;
        b.SetType(toB2(rb.bodyType));
        b.SetAwake(true);
        // SetType makes Box2D recompute mass from the fixtures, so the component's mass has to be
        // applied again at the end of the sync. SetFixedRotation below has the same effect.
        rb.massDirty_ = true;
        typeChanged = true;
    }
    if (rb.simulated != rb.appliedSimulated_) {
        rb.appliedSimulated_ = rb.simulated;
        b.SetEnabled(rb.simulated);
    }
    if (rb.mass != rb.appliedMass_) {
        rb.appliedMass_ = rb.mass;
        rb.massDirty_ = true;
    }
    if (rb.linearDrag != rb.appliedLinearDrag_) b.SetLinearDamping(rb.appliedLinearDrag_ = rb.linearDrag);
    if (rb.angularDrag != rb.appliedAngularDrag_)
        b.SetAngularDamping(rb.appliedAngularDrag_ = rb.angularDrag);
    if (rb.gravityScale != rb.appliedGravityScale_) {
        b.SetGravityScale(rb.appliedGravityScale_ = rb.gravityScale);
        b.SetAwake(true);
    }
    if (rb.freezeRotation != rb.appliedFreezeRotation_) {
        rb.appliedFreezeRotation_ = rb.freezeRotation;
        b.SetFixedRotation(rb.freezeRotation);
        rb.massDirty_ = true;
    }
}

// Replaces the density-based mass while keeping the centre of mass. Box2D gives inertia about the
// body origin, so it is shifted to the centre, scaled, and shifted back. With mass 2, centre (1,
// 0), inertia 5 and a wanted mass of 4: 5 - 2 = 3, times 4 / 2 is 6, plus 4 gives 10.
void PhysicsSystem::Impl::applyMass(Body2D& rb) {
    rb.massDirty_ = false;
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; the component's mass wins, with the inertia scaled alike.
    b2MassData md;
    rb.body_->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    float centreInertia = md.I - md.mass * c2;
    // A body without fixtures may report mass 0, which must not be divided by.
    if (md.mass > 0) centreInertia *= rb.appliedMass_ / md.mass;
    md.mass = rb.appliedMass_;
    // Rounding can push a tiny centre inertia just below zero; the clamp keeps it out of the
    // solver.
    md.I = std::max(0.0f, centreInertia) + md.mass * c2;
    rb.body_->SetMassData(&md);
}

// Destroys the collider's fixtures and forgets host and pieces, so the next rebuild cannot mistake
// the old shape for a current one. The host body must still exist when this runs.
void PhysicsSystem::Impl::detachFixtures(Collider2D& c) {
    if (c.host_) {
        for (b2Fixture* f : c.fixtures_) c.host_->DestroyFixture(f);
        if (c.attached_ && c.attached_->body_ == c.host_) c.attached_->massDirty_ = true;
    }
    c.fixtures_.clear();
    c.host_ = nullptr;
    c.appliedPieces_.clear();
}

void PhysicsSystem::Impl::destroyOwnBody(Collider2D& c) {
    // DestroyBody frees the fixtures too, so a collider that still has some on this body must go
    // through detachFixtures first.
    if (!c.ownBody_) return;
    world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

// Wakes dynamic bodies near a shape that was moved or added by hand. A sleeping body would
// otherwise not react to it, for instance when a wall appears beside it.
void PhysicsSystem::Impl::wakeAround(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

// Records the nearest body above this one in the hierarchy, starting at the parent so the body
// never finds itself. A change asks reportAfresh to end the body's pairs; a newly created body
// passes false, as it has nothing to report again.
void PhysicsSystem::Impl::noteCarrier(Body2D& rb, bool report) {
    const Body2D* carrier = nearestBody(rb.transform().parent());
    const ObjectId id = carrier ? carrier->objectId() : ObjectId{};
    if (id == rb.carrier_) return;
    rb.carrier_ = id;
    if (!report) return;
    rb.reportAfresh_ = true;
    afreshDue = true;
}

bool PhysicsSystem::Impl::reportAfresh() {
    if (!afreshDue) return false;
    // Cleared before callbacks run: a query inside one can sync and raise the flag anew, and that
    // request must survive until the next step.
    afreshDue = false;
    std::vector<Body2D*> due;
    for (Body2D* rb : bodies)
        if (rb && rb->reportAfresh_) {
            rb->reportAfresh_ = false;
            due.push_back(rb);
        }
    // Exit callbacks may remove bodies and colliders: each is checked before its turn.
    for (Body2D* rb : due) {
        if (!rb->registered_) continue;
        // A copy, because an exit callback may attach or detach colliders and change the body's
        // own list during the loop.
        const std::vector<Collider2D*> own = rb->colliders_;
        for (Collider2D* c : own)
            if (c->registered_ && c->attached_ == rb) endPairsOf(*c, true);
    }
    return !due.empty();
}

Body2D* PhysicsSystem::Impl::nearestBody(const Collider2D& c) { return nearestBody(&c.transform()); }

// Walks from the given transform up to the root, so a body on the same object wins over one on a
// parent. Bodies without a simulation body are passed over. The cast over components is costly,
// which is why callers ask only after a move or a structural change.
Body2D* PhysicsSystem::Impl::nearestBody(const Transform* from) {
    for (const Transform* t = from; t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Body2D*>(comp.get());
                rb && rb->alive() && rb->registered_ && rb->body_)
                return rb;
    return nullptr;
}

void PhysicsSystem::Impl::syncCollider(Collider2D& c, std::uint64_t version, bool changed) {
    // Only a moved transform or a changed set of bodies can give a collider another nearest body;
    // a change of shape fields cannot.
    if (version != c.syncedVersion_ || structureDirty) {
        Body2D* rb = nearestBody(c);
        if (rb != c.attached_) {
            // Must precede attach, while host and attached body still belong together. It also
            // empties the collider's own static body before rebuildCollider destroys that.
            detachFixtures(c);
            attach(c, rb);
            changed = true;
        }
    }
    if (changed) {
        ShapeKeyWriter store(c.appliedKey_, true);
        c.writeKey(store);
    }
    // Key and version are stored before the rebuild, so a refused shape is not retried until
    // something changes again.
    if (changed || version != c.syncedVersion_) {
        c.syncedVersion_ = version;
        rebuildCollider(c);
    }
}

void PhysicsSystem::Impl::refilter(Collider2D& c) {
    c.appliedLayer_ = c.gameObject().layer();
    // Box2D asks ShouldCollide when it pairs fixtures, not continuously; Refilter makes it ask
    // again for existing contacts and look for new ones.
    for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// Turns the collider into fixtures on its host: the attached body, or a static body of its own
// when there is none. A refused shape or transform leaves the present fixtures in place.
void PhysicsSystem::Impl::rebuildCollider(Collider2D& c) {
    const Transform& t = c.transform();
    if (std::string why = c.validate(); !why.empty()) {
        // The same refusal is logged once in a row; a valid shape clears the memory, so a later
        // relapse warns again.
        if (why != c.lastRefusal_)
            Log::warning("[" + c.typeInfo().name + "] " + why + "; kept the previous shape");
        c.lastRefusal_ = why;
    } else {
        c.lastRefusal_.clear();
        ShapeFrame world0 = worldFrameOf(c);
        if (!finite(world0.position) || !std::isfinite(world0.cos) || !finite(world0.scale)) {
            Log::warning("[" + c.typeInfo().name + "] '" + c.name() + "': NaN or infinite transform refused");
        } else {
            b2Body* host = nullptr;
            ShapeFrame frame = world0;
            if (c.attached_) {
                destroyOwnBody(c);
                host = c.attached_->body_;
                const Transform& bt = c.attached_->transform();
                const Vector3 bp = bt.position();
                const float ba = bt.eulerZ() * math::Deg2Rad;
                const float bc = std::cos(ba), bs = std::sin(ba);
                const Vector2 d = world0.position - Vector2{bp.x, bp.y};
                // Rotates the world offset by minus the body's angle to get the collider's place
                // on the body. With the body at (5, 0) turned by 90 degrees and the collider at
                // (5, 2), the offset (0, 2) becomes (2, 0). The next two lines are the cosine and
                // sine of the angle difference.
                frame.position = {bc * d.x + bs * d.y, -bs * d.x + bc * d.y};
                frame.cos = world0.cos * bc + world0.sin * bs;
                frame.sin = world0.sin * bc - world0.cos * bs;
            } else {
                const float angle = t.eulerZ() * math::Deg2Rad;
                if (!c.ownBody_) {
                    b2BodyDef def;
                    def.type = b2_staticBody;
                    def.position = toB2(world0.position);
                    def.angle = angle;
                    c.ownBody_ = world.CreateBody(&def);
                } else if (c.ownBody_->GetPosition() != toB2(world0.position) ||
                           c.ownBody_->GetAngle() != angle) {
                    c.ownBody_->SetTransform(toB2(world0.position), angle);
                    for (b2Fixture* f : c.fixtures_) wakeAround(fixtureBox(*f));
                }
                host = c.ownBody_;
                // The static body already carries position and rotation, so the pieces are built
                // at its origin. Scale stays in the frame, as Box2D bodies have none.
                frame.position = Vector2::zero();
                frame.cos = 1;
                frame.sin = 0;
            }
            std::vector<ShapePiece> pieces;
            c.buildPieces(frame, pieces);
            // Unchanged pieces on the same host keep their fixtures, and with them their running
            // contacts. Moving a lone collider, for instance, changes its static body but not its
            // local pieces.
            if (host != c.host_ || pieces != c.appliedPieces_) {
                detachFixtures(c);
                c.host_ = host;
                b2FixtureDef fd;
                fd.density = 1;
                fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
                for (const ShapePiece& piece : pieces) {
                    // CreateFixture copies the shape, so these locals need to live only until that
                    // call; fd.shape points at whichever one the piece uses.
                    b2CircleShape circle;
                    b2PolygonShape polygon;
                    b2EdgeShape edge;
                    if (piece.kind == ShapePiece::Kind::Circle) {
                        circle.m_p = toB2(piece.points[0]);
                        circle.m_radius = piece.radius;
                        fd.shape = &circle;
                    } else if (piece.kind == ShapePiece::Kind::Polygon) {
                        b2Vec2 v[b2_maxPolygonVertices];
                        const int n = static_cast<int>(
                            std::min<std::size_t>(piece.points.size(), b2_maxPolygonVertices));
                        for (int i = 0; i < n; ++i) v[i] = toB2(piece.points[static_cast<std::size_t>(i)]);
                        polygon.Set(v, n);
                        fd.shape = &polygon;
                    } else {
                        edge.SetTwoSided(toB2(piece.points[0]), toB2(piece.points[1]));
                        fd.shape = &edge;
                    }
                    b2Fixture* f = host->CreateFixture(&fd);
                    c.fixtures_.push_back(f);
                    wakeAround(fixtureBox(*f));
                }
                c.appliedPieces_ = std::move(pieces);
                c.appliedLayer_ = c.gameObject().layer();
                if (c.attached_) c.attached_->massDirty_ = true;
            }
            for (b2Fixture* f : c.fixtures_) {
                if (f->IsSensor() != c.isTrigger) contactsChanged = true; // Box2D reports no change of kind
                f->SetSensor(c.isTrigger);
                f->SetFriction(c.material.friction);
                f->SetRestitution(c.material.bounciness);
            }
        }
    }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsSystem::Impl::step() {
    ENGINE_ASSERT(deliveryDepth == 0); // a step from inside a contact callback
    // Collects edits made since the last step; it also leaves the body list without nulls, which
    // the loop below relies on.
    sync();
    // The exits of a fresh report go out before the step, whose pairs then begin again; what their
    // callbacks changed is taken in before the step.
    if (reportAfresh()) sync();
    const float dt = Time::fixedDeltaTime();
    scratchRestore.clear();
    for (Body2D* rb : bodies) {
        if (!rb->moveTarget_) continue;
        if (rb->body_->GetType() != b2_staticBody && dt > 0) {
            scratchRestore.emplace_back(rb, rb->body_->GetLinearVelocity());
            // The velocity that covers the distance in one step: from (0, 0) to (0.1, 0) with a
            // step of 0.02 it is (5, 0). Moving by velocity lets the body push and touch things on
            // its way, which a SetTransform would not.
            rb->body_->SetLinearVelocity(toB2((*rb->moveTarget_ - fromB2(rb->body_->GetPosition())) / dt));
            rb->body_->SetAwake(true);
        }
        // A target counts for one step, and is dropped even when the body is static or the time
        // step is zero.
        rb->moveTarget_.reset();
    }
    beginVelocities.clear();
    stepping = true;
    world.Step(dt, velocityIterations, positionIterations);
    stepping = false;
    for (auto& [rb, v] : scratchRestore)
        if (rb->body_) rb->body_->SetLinearVelocity(v);
    // Before the callbacks, so they read transforms that match the contacts they are told about.
    writeBack();
    const bool rebuilt = collectPairs();
    beginVelocities.clear();
    diffPairs(rebuilt);
    deliver(events, true);
}

// Copies simulated poses to the transforms. Static and disabled bodies are skipped, since the step
// does not move them.
void PhysicsSystem::Impl::writeBack() {
    for (Body2D* rb : bodies) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        // A body asleep since the previous write has not moved.
        const bool awake = b->IsAwake();
        // A body that fell asleep during this step still gets one last write, because
        // awakeAtWriteBack_ remembers it was awake before.
        if (!awake && !rb->awakeAtWriteBack_) continue;
        rb->awakeAtWriteBack_ = awake;
        const Vector2 p = fromB2(b->GetPosition());
        const float angle = b->GetAngle();
        Transform& t = rb->transform();
        if (p != rb->lastWrittenPosition_) {
            // The simulation knows only x and y; depth stays as the transform has it.
            t.setPosition({p.x, p.y, t.position().z});
            rb->lastWrittenPosition_ = p;
        }
        if (angle != rb->lastWrittenAngle_) {
            t.setEulerZ(angle * math::Rad2Deg);
            rb->lastWrittenAngle_ = angle;
        }
        // Read after both writes, so the next sync does not take the simulation's own move for an
        // outside one and reset the body to it.
        rb->syncedVersion_ = t.version();
        // A body's move carries its colliders along without changing their place on the body.
        for (Collider2D* c : rb->colliders_) c->syncedVersion_ = c->transform().version();
    }
}

// ---- Box2D callbacks --------------------------------------------------------------------------

bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = colliderOf(a);
    const Collider2D* cb = colliderOf(b);
    // A fixture that leads to no collider never collides. Otherwise the objects' current layers
    // decide, which is why a layer change needs refilter.
    if (!ca || !cb) return false;
    return data::Project::layersCollide(ca->gameObject().layer(), cb->gameObject().layer());
}

void PhysicsSystem::Impl::BeginContact(b2Contact* contact) {
    contactsChanged = true;
    // Kept so that an enter reports the velocities before the solver resolved the impact.
    beginVelocities.push_back({contact, contact->GetFixtureA()->GetBody()->GetLinearVelocity(),
                               contact->GetFixtureB()->GetBody()->GetLinearVelocity()});
}

void PhysicsSystem::Impl::EndContact(b2Contact* contact) {
    contactsChanged = true;
    // Box2D may free the contact after this call, so its entry must go before the pointer is
    // reused by another contact. Order does not matter here; the last entry fills the gap.
    auto it = std::find_if(beginVelocities.begin(), beginVelocities.end(),
                           [&](const BeginVelocity& v) { return v.contact == contact; });
    if (it == beginVelocities.end()) return;
    *it = beginVelocities.back();
    beginVelocities.pop_back();
}

} // namespace engine::physics
