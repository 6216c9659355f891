#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Project.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Body2D.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine::physics {

std::vector<b2Fixture*> fixturesIn(b2World& world, const b2AABB& box) {
    struct Finder : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } finder;
    world.QueryAABB(&finder, box);
    return finder.found;
}

ENGINE_MODULE(PhysicsSystem, 100)

namespace {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

b2AABB fixtureBox(b2Fixture& f) {
    b2AABB box = f.GetAABB(0);
    for (int i = 1; i < f.GetShape()->GetChildCount(); ++i) box.Combine(f.GetAABB(i));
    return box;
}

} // namespace

ShapeFrame worldFrameOf(const Collider2D& c) {
    const Transform& t = c.transform();
    const Vector3 p = t.position();
    const float a = t.eulerZ() * math::Deg2Rad;
    const Vector3 s = t.lossyScale();
    return ShapeFrame{{p.x, p.y}, std::cos(a), std::sin(a), {s.x, s.y}};
}

bool ContactPair::keyLess(const ContactPair& o) const {
    return std::tie(keyA, keyB, trigger) < std::tie(o.keyA, o.keyB, o.trigger);
}

// ---- system -----------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::fixedStep() { impl_->step(); }
void PhysicsSystem::connect() {
    if (auto* ui = impl_->engine.system<ui::UiSystem>())
        ui->setClickColliderAt([](Vector2 world) {
            if (Collider2D* c = Physics2D::colliderAtPoint(world); c && c->alive())
                Physics2D::sendPointerClick(*c);
        });
}

void PhysicsSystem::shutdown() { impl_->shuttingDown = true; }
void PhysicsSystem::sync() { impl_->sync(); }

void PhysicsSystem::hashState(StateHasher& hasher) const {
    for (const Body2D* body : impl_->bodies) {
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
    matrix = s.collisionMatrix;
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

// ---- registration -----------------------------------------------------------------------------

void PhysicsSystem::Impl::addCollider(Collider2D& c) {
    if (c.registered_) return;
    if (c.sequence_ == 0) c.sequence_ = ++nextSequence;
    c.registered_ = true;
    c.syncedVersion_ = ~std::uint64_t{0};
    c.appliedKey_.clear();
    auto it = std::lower_bound(colliders.begin(), colliders.end(), &c,
                               [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; });
    colliders.insert(it, &c);
    dirty = true;
}

void PhysicsSystem::Impl::removeCollider(Collider2D& c, bool deliverExits) {
    if (!c.registered_) return;
    c.registered_ = false;
    detachFixtures(c);
    destroyOwnBody(c);
    c.attached_ = nullptr;
    c.appliedKey_.clear();
    c.syncedVersion_ = ~std::uint64_t{0};
    std::erase(colliders, &c);
    std::vector<Event> exits;
    std::erase_if(pairs, [&](ContactPair& p) {
        if (p.a != &c && p.b != &c) return false;
        p.contacts.clear();
        exits.push_back({EventKind::Exit, std::move(p)});
        return true;
    });
    dirty = true;
    if (deliverExits && !shuttingDown) deliver(exits, false);
}

void PhysicsSystem::Impl::addBody(Body2D& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    bodies.push_back(&rb);
    structureDirty = true;
    dirty = true;
}

void PhysicsSystem::Impl::removeBody(Body2D& rb) {
    if (!rb.registered_) return;
    rb.registered_ = false;
    std::erase(bodies, &rb);
    for (Collider2D* c : colliders)
        if (c->attached_ == &rb) {
            detachFixtures(*c);
            c->attached_ = nullptr;
            c->syncedVersion_ = ~std::uint64_t{0};
        }
    if (rb.body_) {
        rb.pendingVelocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.pendingAngularVelocity_ = rb.body_->GetAngularVelocity();
        world.DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }
    structureDirty = true;
    dirty = true;
}

// ---- keeping Box2D in step --------------------------------------------------------------------

void PhysicsSystem::Impl::prepareQuery() {
    if (dirty || syncedFrame != Time::frameCount()) sync();
}

void PhysicsSystem::Impl::sync() {
    syncedFrame = Time::frameCount();
    dirty = false;
    bool refilterAll = false;
    if (const auto& m = data::Project::settings().collisionMatrix; m != matrix) {
        matrix = m;
        refilterAll = true;
    }
    for (Body2D* rb : bodies) syncBody(*rb);
    for (Collider2D* c : colliders) syncCollider(*c, refilterAll);
    structureDirty = false;
    for (Body2D* rb : bodies)
        if (rb->massDirty_) applyMass(*rb);
}

void PhysicsSystem::Impl::syncBody(Body2D& rb) {
    Transform& t = rb.transform();
    if (!rb.body_) {
        Vector3 p = t.position();
        if (!finite(Vector2(p))) {
            Log::warning("[Body2D] '" + rb.name() + "': NaN or infinite position refused; the body starts at (0, 0)");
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
        rb.lastWrittenPosition_ = {p.x, p.y};
        rb.lastWrittenAngle_ = def.angle;
        rb.syncedVersion_ = t.version();
        rb.massDirty_ = true;
        structureDirty = true;
    } else if (const std::uint64_t v = t.version(); v != rb.syncedVersion_) {
        rb.syncedVersion_ = v;
        const Vector3 p = t.position();
        const float angle = t.eulerZ() * math::Deg2Rad;
        if (!finite(Vector2(p)) || !std::isfinite(angle)) {
            Log::warning("[Body2D] '" + rb.name() + "': NaN or infinite position refused");
        } else {
            rb.body_->SetTransform({p.x, p.y}, angle);
            if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
            rb.lastWrittenPosition_ = {p.x, p.y};
            rb.lastWrittenAngle_ = angle;
            wakeAround(rb.body_->GetFixtureList() ? fixtureBox(*rb.body_->GetFixtureList()) : b2AABB{{p.x, p.y}, {p.x, p.y}});
        }
    }
    applyBodyFields(rb);
}

void PhysicsSystem::Impl::applyBodyFields(Body2D& rb) {
    const bool typeOk = rb.bodyType == BodyType::Dynamic || rb.bodyType == BodyType::Kinematic ||
                        rb.bodyType == BodyType::Static;
    const bool ok = typeOk && std::isfinite(rb.mass) && rb.mass > 0 && std::isfinite(rb.linearDrag) &&
                    rb.linearDrag >= 0 && std::isfinite(rb.angularDrag) && rb.angularDrag >= 0 &&
                    std::isfinite(rb.gravityScale);
    if (!ok) {
        Log::warning("[Body2D] '" + rb.name() +
                     "': body type, mass (> 0), drags (>= 0) or gravity scale out of range; kept the previous values");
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
        rb.massDirty_ = true;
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
    if (rb.angularDrag != rb.appliedAngularDrag_) b.SetAngularDamping(rb.appliedAngularDrag_ = rb.angularDrag);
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

void PhysicsSystem::Impl::applyMass(Body2D& rb) {
    rb.massDirty_ = false;
    if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
    // Box2D derives mass from density; the component's mass wins, with the inertia scaled alike.
    b2MassData md;
    rb.body_->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    float centreInertia = md.I - md.mass * c2;
    if (md.mass > 0) centreInertia *= rb.appliedMass_ / md.mass;
    md.mass = rb.appliedMass_;
    md.I = std::max(0.0f, centreInertia) + md.mass * c2;
    rb.body_->SetMassData(&md);
}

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
    if (!c.ownBody_) return;
    world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

void PhysicsSystem::Impl::wakeAround(const b2AABB& box) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    world.QueryAABB(&waker, box);
}

Body2D* PhysicsSystem::Impl::nearestBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Body2D*>(comp.get()); rb && rb->alive() && rb->registered_ && rb->body_)
                return rb;
    return nullptr;
}

void PhysicsSystem::Impl::syncCollider(Collider2D& c, bool refilterAll) {
    Transform& t = c.transform();
    const std::uint64_t version = t.version();
    bool attachmentChanged = false;
    if (version != c.syncedVersion_ || structureDirty) {
        Body2D* rb = nearestBody(c);
        if (rb != c.attached_) {
            detachFixtures(c);
            c.attached_ = rb;
            attachmentChanged = true;
        }
    }
    scratchKey.clear();
    c.appendKey(scratchKey);
    const bool keyChanged = scratchKey != c.appliedKey_;
    if (version != c.syncedVersion_ || keyChanged || attachmentChanged || (!c.host_ && c.appliedKey_.empty())) {
        c.syncedVersion_ = version;
        c.appliedKey_ = scratchKey;
        if (std::string why = c.validate(); !why.empty()) {
            if (why != c.lastRefusal_) Log::warning("[" + c.typeInfo().name + "] " + why + "; kept the previous shape");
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
                    } else if (c.ownBody_->GetPosition() != toB2(world0.position) || c.ownBody_->GetAngle() != angle) {
                        c.ownBody_->SetTransform(toB2(world0.position), angle);
                        for (b2Fixture* f : c.fixtures_) wakeAround(fixtureBox(*f));
                    }
                    host = c.ownBody_;
                    frame.position = Vector2::zero();
                    frame.cos = 1;
                    frame.sin = 0;
                }
                std::vector<ShapePiece> pieces;
                c.buildPieces(frame, pieces);
                if (host != c.host_ || pieces != c.appliedPieces_) {
                    detachFixtures(c);
                    c.host_ = host;
                    b2FixtureDef fd;
                    fd.density = 1;
                    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
                    for (const ShapePiece& piece : pieces) {
                        b2CircleShape circle;
                        b2PolygonShape polygon;
                        b2EdgeShape edge;
                        if (piece.kind == ShapePiece::Kind::Circle) {
                            circle.m_p = toB2(piece.points[0]);
                            circle.m_radius = piece.radius;
                            fd.shape = &circle;
                        } else if (piece.kind == ShapePiece::Kind::Polygon) {
                            b2Vec2 v[b2_maxPolygonVertices];
                            const int n = static_cast<int>(std::min<std::size_t>(piece.points.size(), b2_maxPolygonVertices));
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
                    f->SetSensor(c.isTrigger);
                    f->SetFriction(c.material.friction);
                    f->SetRestitution(c.material.bounciness);
                }
            }
        }
    }
    if (refilterAll || c.gameObject().layer() != c.appliedLayer_) {
        c.appliedLayer_ = c.gameObject().layer();
        for (b2Fixture* f : c.fixtures_) f->Refilter();
    }
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsSystem::Impl::step() {
    sync();
    const float dt = Time::fixedDeltaTime();
    std::vector<std::pair<Body2D*, b2Vec2>> restore;
    for (Body2D* rb : bodies) {
        if (!rb->moveTarget_) continue;
        if (rb->body_->GetType() != b2_staticBody && dt > 0) {
            restore.emplace_back(rb, rb->body_->GetLinearVelocity());
            rb->body_->SetLinearVelocity(toB2((*rb->moveTarget_ - fromB2(rb->body_->GetPosition())) / dt));
            rb->body_->SetAwake(true);
        }
        rb->moveTarget_.reset();
    }
    beginVelocities.clear();
    stepping = true;
    world.Step(dt, velocityIterations, positionIterations);
    stepping = false;
    for (auto& [rb, v] : restore)
        if (rb->body_) rb->body_->SetLinearVelocity(v);
    writeBack();

    std::vector<ContactPair> next;
    collectPairs(next);
    beginVelocities.clear();
    std::vector<Event> exits, enters, stays;
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < next.size()) {
        if (j == next.size() || (i < pairs.size() && pairs[i].keyLess(next[j]))) {
            ContactPair p = pairs[i++];
            p.contacts.clear();
            exits.push_back({EventKind::Exit, std::move(p)});
        } else if (i == pairs.size() || next[j].keyLess(pairs[i])) {
            enters.push_back({EventKind::Enter, next[j++]});
        } else {
            stays.push_back({EventKind::Stay, next[j++]});
            ++i;
        }
    }
    pairs = std::move(next);
    std::vector<Event> events;
    events.reserve(exits.size() + enters.size() + stays.size());
    for (auto* group : {&exits, &enters, &stays})
        for (Event& e : *group) events.push_back(std::move(e));
    deliver(events, true);
}

void PhysicsSystem::Impl::writeBack() {
    for (Body2D* rb : bodies) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        const Vector2 p = fromB2(b->GetPosition());
        const float angle = b->GetAngle();
        Transform& t = rb->transform();
        if (p != rb->lastWrittenPosition_) {
            t.setPosition({p.x, p.y, t.position().z});
            rb->lastWrittenPosition_ = p;
        }
        if (angle != rb->lastWrittenAngle_) {
            t.setEulerZ(angle * math::Rad2Deg);
            rb->lastWrittenAngle_ = angle;
        }
        rb->syncedVersion_ = t.version();
    }
    // A body's move carries its colliders along without changing their place on the body.
    for (Collider2D* c : colliders)
        if (c->attached_) c->syncedVersion_ = c->transform().version();
}

void PhysicsSystem::Impl::collectPairs(std::vector<ContactPair>& out) {
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching() || !contact->IsEnabled()) continue;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = colliderOf(fa);
        Collider2D* cb = colliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        ContactPair p;
        const bool flip = cb->sequence_ < ca->sequence_;
        p.a = flip ? cb : ca;
        p.b = flip ? ca : cb;
        p.keyA = p.a->sequence_;
        p.keyB = p.b->sequence_;
        p.trigger = fa->IsSensor() || fb->IsSensor();
        b2Vec2 va = fa->GetBody()->GetLinearVelocity(), vb = fb->GetBody()->GetLinearVelocity();
        if (auto it = beginVelocities.find(contact); it != beginVelocities.end()) std::tie(va, vb) = it->second;
        p.velocityA = fromB2(flip ? vb : va);
        p.velocityB = fromB2(flip ? va : vb);
        if (!p.trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            const b2Manifold* m = contact->GetManifold();
            const Vector2 n = fromB2(wm.normal) * (flip ? -1.0f : 1.0f);
            for (int k = 0; k < m->pointCount; ++k)
                p.contacts.push_back({fromB2(wm.points[k]), n, wm.separations[k], m->points[k].normalImpulse});
        }
        out.push_back(std::move(p));
    }
    addManualTriggers(out);
    std::stable_sort(out.begin(), out.end(), [](const ContactPair& x, const ContactPair& y) { return x.keyLess(y); });
    // Colliders made of several fixtures touch through several contacts: merge them into one pair.
    std::vector<ContactPair> merged;
    for (ContactPair& p : out) {
        if (!merged.empty() && merged.back().sameKey(p))
            merged.back().contacts.insert(merged.back().contacts.end(), p.contacts.begin(), p.contacts.end());
        else
            merged.push_back(std::move(p));
    }
    out.swap(merged);
}

void PhysicsSystem::Impl::addManualTriggers(std::vector<ContactPair>& out) {
    // Box2D makes no contact unless one body is dynamic; a trigger must still sense kinematic and
    // static bodies, as long as one of the two colliders has a rigid body.
    const bool anyStillBody = std::any_of(bodies.begin(), bodies.end(), [](const Body2D* rb) {
        return rb->body_ && rb->body_->GetType() != b2_dynamicBody && rb->body_->IsEnabled();
    });
    for (Collider2D* t : colliders) {
        if (!t->isTrigger || !t->host_ || t->fixtures_.empty()) continue;
        if (!t->attached_ && !anyStillBody) continue; // its partner would need a kinematic or static body
        if (t->host_->GetType() == b2_dynamicBody || !t->host_->IsEnabled()) continue;
        for (b2Fixture* ft : t->fixtures_) {
            for (int ct = 0; ct < ft->GetShape()->GetChildCount(); ++ct) {
                for (b2Fixture* fx : fixturesIn(world, ft->GetAABB(ct))) {
                    b2Body* bx = fx->GetBody();
                    Collider2D* x = colliderOf(fx);
                    if (!x || x == t || bx == t->host_ || bx->GetType() == b2_dynamicBody || !bx->IsEnabled()) continue;
                    if (!t->attached_ && !x->attached_) continue;
                    if (x->isTrigger && x->sequence_ < t->sequence_) continue; // the other trigger reports it
                    if (!data::Project::layersCollide(t->gameObject().layer(), x->gameObject().layer())) continue;
                    bool overlap = false;
                    for (int cx = 0; cx < fx->GetShape()->GetChildCount() && !overlap; ++cx)
                        overlap = b2TestOverlap(ft->GetShape(), ct, fx->GetShape(), cx, t->host_->GetTransform(),
                                                bx->GetTransform());
                    if (!overlap) continue;
                    ContactPair p;
                    const bool flip = x->sequence_ < t->sequence_;
                    p.a = flip ? x : t;
                    p.b = flip ? t : x;
                    p.keyA = p.a->sequence_;
                    p.keyB = p.b->sequence_;
                    p.trigger = true;
                    p.velocityA = fromB2(p.a->host_->GetLinearVelocity());
                    p.velocityB = fromB2(p.b->host_->GetLinearVelocity());
                    out.push_back(std::move(p));
                }
            }
        }
    }
}

// ---- callbacks ----------------------------------------------------------------------------------

void PhysicsSystem::Impl::deliver(const std::vector<Event>& events, bool requireRegistered) {
    for (const Event& e : events) {
        Collider2D* a = e.pair.a;
        Collider2D* b = e.pair.b;
        // A callback earlier in the list may have removed either collider; its exits went out then.
        const bool live = requireRegistered ? (a->registered_ && b->registered_) : (a->alive() && b->alive());
        if (!live) continue;
        deliverSide(e, *a, *b, true);
        if (requireRegistered ? (a->registered_ && b->registered_) : (a->alive() && b->alive()))
            deliverSide(e, *b, *a, false);
    }
}

void PhysicsSystem::Impl::deliverSide(const Event& e, Collider2D& self, Collider2D& other, bool selfIsA) {
    std::vector<Component*> receivers;
    for (const auto& comp : self.gameObject().components()) receivers.push_back(comp.get());
    if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
        for (const auto& comp : self.attached_->gameObject().components()) receivers.push_back(comp.get());
    Collision2D collision;
    if (!e.pair.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.body = other.attached_;
        collision.otherBody = self.attached_;
        const float sign = selfIsA ? -1.0f : 1.0f; // pair normals point from a to b
        for (const ContactPoint2D& cp : e.pair.contacts)
            collision.contacts.push_back({cp.point, cp.normal * sign, cp.separation, cp.normalImpulse});
        collision.relativeVelocity = selfIsA ? e.pair.velocityB - e.pair.velocityA : e.pair.velocityA - e.pair.velocityB;
    }
    for (Component* r : receivers) {
        if (!r->alive() || !r->isActiveAndEnabled()) continue;
        if (!other.alive()) return;
        if (e.pair.trigger) {
            switch (e.kind) {
            case EventKind::Enter: r->onTriggerEnter(other); break;
            case EventKind::Stay: r->onTriggerStay(other); break;
            case EventKind::Exit: r->onTriggerExit(other); break;
            }
        } else {
            switch (e.kind) {
            case EventKind::Enter: r->onCollisionEnter(collision); break;
            case EventKind::Stay: r->onCollisionStay(collision); break;
            case EventKind::Exit: r->onCollisionExit(collision); break;
            }
        }
    }
}

// ---- Box2D callbacks --------------------------------------------------------------------------

bool PhysicsSystem::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = colliderOf(a);
    const Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return false;
    return data::Project::layersCollide(ca->gameObject().layer(), cb->gameObject().layer());
}

void PhysicsSystem::Impl::BeginContact(b2Contact* contact) {
    // Kept so that an enter reports the velocities before the solver resolved the impact.
    beginVelocities[contact] = {contact->GetFixtureA()->GetBody()->GetLinearVelocity(),
                                contact->GetFixtureB()->GetBody()->GetLinearVelocity()};
}

void PhysicsSystem::Impl::EndContact(b2Contact* contact) { beginVelocities.erase(contact); }

} // namespace engine::physics
