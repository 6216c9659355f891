/*
 * Fronts a Box2D body that may not exist yet while the component is already in use. Enabling and
 * disabling register and remove it with the physics system; without a Box2D body, getters fall
 * back on pending velocities or the transform. Velocities are also kept as pending values, whereas
 * forces need a real body and ask for one first. Angles are degrees in the interface and radians
 * in Box2D and the pending field.
 */
#include "engine/physics/Body2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine::physics {

ENGINE_REGISTER(Body2D)

namespace {
PhysicsSystem::Impl* physicsImpl() {
    PhysicsSystem* s = PhysicsSystem::find();
    return s ? &s->impl() : nullptr;
}
} // namespace

void Body2D::ensureBody() {
    // May still leave body_ null, for instance when there is no physics system, so callers test it
    // again.
    if (body_ || !registered_) return;
    if (auto* impl = physicsImpl()) impl->prepareQuery();
}

Body2D::~Body2D() {
    if (registered_)
        if (auto* impl = physicsImpl()) impl->removeBody(*this);
}

void Body2D::onEnable() {
    if (auto* impl = physicsImpl()) impl->addBody(*this);
}

void Body2D::onDisable() {
    if (auto* impl = physicsImpl()) impl->removeBody(*this);
}

Vector2 Body2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : pendingVelocity_; }

void Body2D::setVelocity(Vector2 v) {
    if (!finite(v)) {
        Log::warning("[Body2D] '" + name() + "': NaN or infinite velocity refused");
        return;
    }
    // Kept even without a body, so velocity() returns it right after the call.
    pendingVelocity_ = v;
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetLinearVelocity(toB2(v));
        // Setting zero does not wake a sleeping body, which is at rest already.
        if (v != Vector2::zero()) body_->SetAwake(true);
    }
}

void Body2D::setVelocityX(float x) { setVelocity({x, velocity().y}); }
void Body2D::setVelocityY(float y) { setVelocity({velocity().x, y}); }

float Body2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * math::Rad2Deg;
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::warning("[Body2D] '" + name() + "': NaN or infinite angular velocity refused");
        return;
    }
    // Stored in radians, as Box2D reports it, so the getter converts both sources alike: 180
    // becomes about 3.14 here and 180 again there.
    pendingAngularVelocity_ = degreesPerSecond * math::Deg2Rad;
    if (body_ && body_->GetType() != b2_staticBody) {
        body_->SetAngularVelocity(pendingAngularVelocity_);
        // Unlike setVelocity, this wakes the body even for a value of 0.
        body_->SetAwake(true);
    }
}

// Changes only the field; addForce and addTorque ask the Box2D body for its type, so they see the
// old one until the field is applied.
void Body2D::setKinematic(bool kinematic) { bodyType = kinematic ? BodyType::Kinematic : BodyType::Dynamic; }

Vector2 Body2D::position() const {
    if (body_) return fromB2(body_->GetPosition());
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

float Body2D::rotation() const { return body_ ? body_->GetAngle() * math::Rad2Deg : transform().eulerZ(); }

void Body2D::setPosition(Vector2 p) {
    if (!finite(p)) {
        Log::warning("[Body2D] '" + name() + "': NaN or infinite position refused");
        return;
    }
    transform().setPosition({p.x, p.y, transform().position().z});
}

void Body2D::movePosition(Vector2 p) {
    if (!finite(p)) {
        Log::warning("[Body2D] '" + name() + "': NaN or infinite target position refused");
        return;
    }
    // Only remembered here; a second call before the step replaces the first target.
    moveTarget_ = p;
}

void Body2D::addForce(Vector2 force, ForceMode2D mode) {
    if (!finite(force)) {
        Log::warning("[Body2D] '" + name() + "': NaN or infinite force refused");
        return;
    }
    // A push has no pending field to wait in, so without this one made right after enabling would
    // be lost.
    ensureBody();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // An impulse of 6 on a mass of 2 adds 3 units per second at once; a force of 6 over a step of
    // 0.02 seconds adds 0.06. The true argument wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        body_->ApplyForceToCenter(toB2(force), true);
}

void Body2D::addTorque(float torque, ForceMode2D mode) {
    // Dropped without a log line, unlike a non-finite force.
    if (!std::isfinite(torque)) return;
    ensureBody();
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

// False while there is no Box2D body.
bool Body2D::isSleeping() const { return body_ && !body_->IsAwake(); }

void Body2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

std::vector<Collider2D*> Body2D::attachedColliders() const {
    auto* impl = physicsImpl();
    return impl ? impl->attachedTo(*this) : std::vector<Collider2D*>{};
}

} // namespace engine::physics
