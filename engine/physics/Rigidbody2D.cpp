/*
 * Lets game code drive a Box2D body that may not exist yet. Enabling hands the component to the
 * physics implementation, and until body_ is set the getters answer from pending velocities or the
 * transform. Velocity setters store the pending value and also write to a live body that is not
 * static, while forces need a live body and call ensureBody first. Angles are degrees in this
 * interface and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics {

ENGINE_REGISTER(Rigidbody2D)

namespace {
// Null when there is no physics system, so each caller tests the result.
PhysicsSystem::Impl* physicsImpl() {
    PhysicsSystem* s = PhysicsSystem::find();
    return s ? &s->impl() : nullptr;
}
} // namespace

// Only a registered component without a body triggers the preparation. body_ can still be null
// afterwards, for instance without a physics system, so callers test it again.
void Rigidbody2D::ensureBody() {
    if (body_ || !registered_) return;
    if (auto* impl = physicsImpl()) impl->prepareQuery();
}

Rigidbody2D::~Rigidbody2D() {
    if (registered_)
        if (auto* impl = physicsImpl()) impl->removeBody(*this);
}

void Rigidbody2D::onEnable() {
    if (auto* impl = physicsImpl()) impl->addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (auto* impl = physicsImpl()) impl->removeBody(*this);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Rigidbody2D::setVelocity(Vector2 v) {
    if (!finite(v)) {
        Log::warning("[Rigidbody2D] '" + name() + "': NaN or infinite velocity refused");
        return;
    }
    // Stored before the body is looked at, so a velocity set early is what velocity() reports
    // until a body exists.
    pendingVelocity_ = v;
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetLinearVelocity(toB2(v));
        // A zero velocity does not wake a sleeping body; any other value must, or the body would
        // not move.
        if (v != Vector2::zero()) body_->SetAwake(true);
    }
}

// The other axis comes from velocity(), hence from the live body when there is one.
void Rigidbody2D::setVelocityX(float x) { setVelocity({x, velocity().y}); }
void Rigidbody2D::setVelocityY(float y) { setVelocity({velocity().x, y}); }

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * math::Rad2Deg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::warning("[Rigidbody2D] '" + name() + "': NaN or infinite angular velocity refused");
        return;
    }
    // Kept in radians, as Box2D expects: 180 degrees is stored as about 3.14, and angularVelocity
    // converts back.
    pendingAngularVelocity_ = degreesPerSecond * math::Deg2Rad;
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetAngularVelocity(pendingAngularVelocity_);
        body_->SetAwake(true);
    }
}

// Changes only the bodyType field; body_ is not touched in this call. Passing false selects
// Dynamic even if the type was static.
void Rigidbody2D::setKinematic(bool kinematic) { bodyType = kinematic ? BodyType::Kinematic : BodyType::Dynamic; }

Vector2 Rigidbody2D::position() const {
    if (body_) return fromB2(body_->GetPosition());
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * math::Rad2Deg : transform().eulerZ(); }

void Rigidbody2D::setPosition(Vector2 p) {
    if (!finite(p)) {
        Log::warning("[Rigidbody2D] '" + name() + "': NaN or infinite position refused");
        return;
    }
    // Writes the transform only and keeps its z, which the 2D position does not carry.
    transform().setPosition({p.x, p.y, transform().position().z});
}

void Rigidbody2D::movePosition(Vector2 p) {
    if (!finite(p)) {
        Log::warning("[Rigidbody2D] '" + name() + "': NaN or infinite target position refused");
        return;
    }
    // Only records the target, so nothing moves during the call and a later target replaces an
    // earlier one.
    moveTarget_ = p;
}

void Rigidbody2D::addForce(Vector2 force, ForceMode2D mode) {
    if (!finite(force)) {
        Log::warning("[Rigidbody2D] '" + name() + "': NaN or infinite force refused");
        return;
    }
    // Unlike velocities, forces have no pending store, so one given before the body exists would
    // be lost without this.
    ensureBody();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // An impulse changes the velocity at once; a force is accumulated and acts during the next
    // Box2D step.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (!std::isfinite(torque)) return;
    ensureBody();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::isSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    std::vector<Collider2D*> out;
    auto* impl = physicsImpl();
    if (!impl) return out;
    impl->prepareQuery();
    // Scans the whole collider list of the physics implementation, so the cost grows with that
    // list and not with this body's share of it.
    for (Collider2D* c : impl->colliders)
        if (c->attachedRigidbody() == this) out.push_back(c);
    return out;
}

} // namespace engine::physics
