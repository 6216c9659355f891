/*
 * Runs a small state machine, one member function per state, that matches a wheel animation to a
 * body's horizontal velocity. Each update calls the current state once, then passes the velocity
 * to the rolling sound. The first call of a state only installs it and does its entry step; later
 * calls set the animation rate and test for a change. Init must find both body and skeleton, or
 * the state pointer stays null and update does nothing.
 */
#include "game/world/Cart.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/physics/Body2D.h"
#include "game/world/RollingSound.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(Cart)

namespace {
// Horizontal speed at which the wheels turn at their animation's own rate.
constexpr float NormalSpeed = 1.4f;
constexpr float StartSpeed = 0.05f;

engine::anim::TrackEntry* Wheels(const engine::anim::SkeletonAnimation* skel) {
    engine::anim::AnimationState* state = skel ? skel->state() : nullptr;
    return state ? state->current(0) : nullptr;
}
} // namespace

void Cart::Init() {
    soundEvent.setOwner(*this);
    engine::anim::SkeletonAnimation* skel = skelAnim.get();
    engine::physics::Body2D* body = rb.get();
    if (!skel || !skel->state() || !body) {
        engine::Log::warning("[Cart] '" + name() + "' needs a body and a skeleton; its wheels stay still.");
        currentState = nullptr;
        return;
    }
    if (engine::anim::TrackEntry* e = skel->state()->setAnimation(0, animIdle, true)) e->timeScale = 0;
    soundEvent.Init(transform(), *body);
    currentState = &Cart::Idle;
}

void Cart::update() {
    if (!currentState) return;
    (this->*currentState)();
    RollingSound::Follow(soundEvent, VelocityX());
}

void Cart::onDisable() { soundEvent.Stop(); }

bool Cart::Enter(State s) {
    if (currentState == s) return true;
    currentState = s;
    return false;
}

void Cart::Idle() {
    // Stopping freezes the turning animation in place and does not swap in the resting one, so
    // StartTurning can still read its phase. A reversal from right to left passes through here:
    // one update freezes the wheels, the next enters MoveLeft, and the one after sets the rate.
    if (!Enter(&Cart::Idle)) {
        if (engine::anim::TrackEntry* e = Wheels(skelAnim.get())) e->timeScale = 0;
        return;
    }
    const float vx = VelocityX();
    if (vx > StartSpeed)
        MoveRight();
    else if (vx < -StartSpeed)
        MoveLeft();
}

void Cart::MoveRight() {
    if (!Enter(&Cart::MoveRight)) {
        StartTurning(animCW);
        return;
    }
    Turn(VelocityX() < StartSpeed);
}

void Cart::MoveLeft() {
    if (!Enter(&Cart::MoveLeft)) {
        StartTurning(animCCW);
        return;
    }
    Turn(VelocityX() > -StartSpeed);
}

void Cart::StartTurning(const std::string& anim) {
    engine::anim::SkeletonAnimation* skel = skelAnim.get();
    const engine::anim::TrackEntry* shown = Wheels(skel);
    float t = 0;
    // With a duration of 1.0 and the opposite turn shown at 0.3, the new one starts at 0.7; the
    // same animation simply resumes at 0.3.
    if (shown)
        t = shown->animationName() == anim ? shown->animationTime()
                                           : shown->duration() - shown->animationTime();
    if (engine::anim::TrackEntry* e = skel->state()->setAnimation(0, anim, true)) e->setTrackTime(t);
}

void Cart::Turn(bool stops) {
    // The rate has no sign because the direction lies in the chosen animation: 0.7 either way
    // gives 0.5.
    if (engine::anim::TrackEntry* e = Wheels(skelAnim.get()))
        e->timeScale = std::fabs(VelocityX()) / NormalSpeed;
    if (stops) Idle();
}

float Cart::VelocityX() const {
    const engine::physics::Body2D* body = rb.get();
    return body ? body->velocity().x : 0;
}

} // namespace Veskal
