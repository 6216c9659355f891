/*
 * Drives an armed enemy as a state machine in which each state is a method of the class. The call
 * that enters a state does at most its setup, and the steady work waits for later calls. Trigger
 * events set the sight and hearing flags; Idle and Patrol read them and pass to Respond, which
 * chooses between aiming, chasing and going back. KeepAim leads to Shoot, whose delayed check
 * decides whether the boy dies. _retState remembers what to resume afterwards, and
 * _lastTargetPosition carries the place to search from Respond and KeepAim into Seek.
 */
#include "game/Scripts/Enemy/AISoldier.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(AISoldier)

namespace {

// An emitter left unset makes the line silent and changes nothing else.
void say(const engine::Ref<MultiAudioEventEmitter>& emitter) {
    if (MultiAudioEventEmitter* e = emitter.get()) e->Play();
}

Direction opposite(Direction d) { return d == Direction::Right ? Direction::Left : Direction::Right; }

} // namespace

BaseAnimationControllerSkeleton* AISoldier::Anim() const { return _anim.get(); }

engine::physics::Body2D* AISoldier::RB() const { return _rb.get(); }

void AISoldier::Init() {
    // With parts missing no state is entered, so the code below may use _anim without a test.
    if (!FindParts()) return;
    _collider = gameObject().getComponent<engine::physics::CapsuleCollider2D>();
    SetDir(_initialDirection);
    _anim->SetState(_animIdle);
    // The bone is looked up once and the hook keeps its pointer. A skeleton without this bone gets
    // no hook: the soldier still acts, but his gun does not follow the target.
    if (engine::anim::SkeletonAnimation* skel = _skelanim.get())
        if (engine::anim::Skeleton* s = skel->skeleton())
            if (engine::anim::Bone* bone = s->findBone("AIM-GUN"))
                HookLocalPose(*skel, [this, bone](engine::anim::Skeleton& sk) { Aim(sk, *bone); });
    if (_aiType == AIType::Sleeper)
        Sleep();
    else
        Idle();
}

void AISoldier::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!TakePlayer(other, true)) return;
    // The boy is heard when his side differs from the facing: a soldier at x 5 facing left hears a
    // boy who enters at x 8 and sees one who enters at x 3.
    const bool onTheRight = other.transform().position().x > transform().position().x;
    if (onTheRight != (_dir == Direction::Right))
        _hearPlayer = true;
    else
        _seePlayer = true;
}

void AISoldier::onTriggerExit(engine::physics::Collider2D& other) {
    if (!IsPlayerCollider(other, true)) return;
    // Both flags go, since a turn may have swapped them after the boy entered.
    _seePlayer = false;
    _hearPlayer = false;
}

void AISoldier::Sleep() {
    if (Enter(&AISoldier::Sleep)) return;
    // Being detected is not enough: a boy moving at 2 in either direction passes unnoticed, one at
    // 3 wakes the soldier. The change of type is lasting, so he does not fall asleep again by
    // himself.
    if (TargetDetected() && _pc && _pc->rb && std::fabs(_pc->rb->velocity().x) > kWakeSpeed) {
        _aiType = AIType::Stationary;
        Idle();
    }
    _anim->SetState(_animSleep);
}

void AISoldier::Idle() {
    if (Enter(&AISoldier::Idle)) {
        _timerIdle.Reset(engine::Time::time() + _delayIdle, nullptr);
        return;
    }
    _anim->SetState(_animIdle);
    if (_aiType == AIType::Stationary) SetDir(_initialDirection);
    if (TargetDetected()) Respond();
    // A patroller rests for _delayIdle seconds, then walks back the way he came.
    if (_aiType == AIType::Patroller && _timerIdle.Next()) {
        SetDir(opposite(_dir));
        Patrol();
    }
}

void AISoldier::Patrol() {
    if (Enter(&AISoldier::Patrol)) return;
    // Go fails at a bound; Idle then does the waiting and the turning before the next walk.
    if (TargetDetected())
        Respond();
    else if (!Go(_dir, false))
        Idle();
}

void AISoldier::Respond() {
    // The state that was interrupted is stored before Respond replaces it, because CallReturnState
    // needs it once the target is lost.
    if (!IsState(&AISoldier::Respond)) {
        _retState = _state;
        Install(&AISoldier::Respond);
        SetDir(GetDirectionToTarget());
        return;
    }
    _lastTargetPosition = GetTargetPosition();
    if (TargetInRange())
        KeepAim();
    else if (_aiType == AIType::Patroller)
        Seek();
    else
        CallReturnState();
}

void AISoldier::LazyRespond() {
    _state = _retState;
    Respond();
}

void AISoldier::KeepAim() {
    if (Enter(&AISoldier::KeepAim)) {
        SayAggro();
        // Both timers hold absolute times. With a delay of 2 the attack line is due after 1 second
        // and the shot after 2.
        const float now = engine::Time::time();
        _timerAim.Reset(now + _delayAttack, nullptr);
        _timerIdle.Reset(now + _delayAttack * 0.5f, nullptr);
        return;
    }
    SetAds(true);
    _anim->SetState(_animAim);
    SetDir(GetDirectionToTarget());
    StopMovement();
    _lastTargetPosition = GetTargetPosition();
    // Losing the target at any moment before the shot cancels the aim; a later sighting starts the
    // full delay again through a new entry.
    if (!CanAttackTarget()) {
        const GameManager* gm = _pc ? _pc->gameManager.get() : nullptr;
        if (gm && gm->JumpedRecently()) SayWtf();
        SetAds(false);
        if (_aiType == AIType::Patroller)
            Seek();
        else
            CallReturnState();
        return;
    }
    if (_timerIdle.Next()) {
        SayAttack();
        // Pushed 100 seconds ahead so that the line is spoken once per aim and not on each later
        // call.
        _timerIdle.Reset(engine::Time::time() + 100, nullptr);
    }
    if (_timerAim.Next()) Shoot();
}

void AISoldier::Shoot() {
    if (Enter(&AISoldier::Shoot)) {
        // The kill is decided by a routine beside the animation, while the end of the animation
        // leads back to Idle.
        startRoutine(KillCheck());
        _anim->SetState(_animShoot, 1, _animIdle, [this] {
            EnterWhenFree(&AISoldier::Idle);
            SetAds(false);
        });
        PewPew();
        return;
    }
    StopMovement();
    SetDir(GetDirectionToTarget());
}

engine::Routine AISoldier::KillCheck() {
    co_await engine::wait::seconds(kKillDelay);
    // The test is repeated after the delay, so a boy who got out of reach during the shot survives
    // it.
    if (!CanAttackTarget()) co_return;
    if (PlayerController* pc = _pc.get()) pc->Death();
    SayKill();
}

void AISoldier::Seek() {
    if (Enter(&AISoldier::Seek)) {
        SetDir(Toward(transform().position().x, _lastTargetPosition.x));
        return;
    }
    const float x = transform().position().x;
    // The test depends on the facing because a step can overshoot: moving right towards x 12, a
    // soldier at 12.05 has arrived.
    const bool reached = _dir == Direction::Right ? x >= _lastTargetPosition.x : x <= _lastTargetPosition.x;
    if (!Go(_dir, true) || reached) CallReturnState();
    SetDir(Toward(transform().position().x, _lastTargetPosition.x));
    if (TargetDetected()) {
        _lastTargetPosition = GetTargetPosition();
        if (TargetInRange()) {
            // Respond stores the current state as the one to return to. Without this line it would
            // store Seek and lose the state that the chase interrupted.
            _state = _retState;
            Respond();
        }
    }
}

void AISoldier::GetAmazed() {
    if (Enter(&AISoldier::GetAmazed)) {
        _timerIdle.Reset(engine::Time::time() + _delayIdle, nullptr);
        _anim->SetState(_animWtf);
    }
}

void AISoldier::Vanish() {
    if (Enter(&AISoldier::Vanish)) {
        _rb->setKinematic(true);
        return;
    }
    engine::Vector3 scale = transform().localScale();
    // At 10 units per second a scale of 1 needs about 0.09 seconds to reach 0.1; the next call
    // then hides the soldier and stops his capsule from blocking.
    if (scale.x > 0.1f) {
        // Only the x scale shrinks; it stops at 0.1 so the capsule never gets a degenerate shape.
        scale.x = std::fmax(scale.x - 10 * engine::Time::deltaTime(), 0.1f);
        transform().setLocalScale(scale);
        return;
    }
    _anim->SetVisible(false);
    if (engine::physics::CapsuleCollider2D* c = _collider.get()) c->isTrigger = true;
}

void AISoldier::VanishNow() {
    if (_anim) _anim->SetVisible(false);
    if (engine::physics::CapsuleCollider2D* c = _collider.get()) c->isTrigger = true;
    _state = nullptr;
}

void AISoldier::SetDir(Direction dir) {
    // The comparison needs the old facing, so it comes before the base class turns him. A boy
    // heard behind him is seen after the turn.
    if (dir != _dir) std::swap(_seePlayer, _hearPlayer);
    CharacterBase::SetDir(dir);
}

bool AISoldier::Go(Direction dir, bool run) {
    // On a refusal the soldier is already halted and idle when false comes back, so callers need
    // only pick the next state.
    if (!CanGo(dir)) {
        StopMovement();
        _anim->SetState(_animIdle);
        return false;
    }
    const float speed = run ? _speedRun : _speedWalk;
    _rb->setVelocityX(dir == Direction::Right ? speed : -speed);
    SetDir(dir);
    _anim->SetState(run ? _animRun : _animWalk);
    return true;
}

bool AISoldier::CanGo(Direction dir) const { return MayGo(dir, _boundLeft.get(), _boundRight.get()); }

void AISoldier::StopMovement() {
    if (engine::physics::Body2D* body = _rb.get()) body->setVelocity({0, 0});
}

void AISoldier::SetAds(bool aim) {
    _aimAtPlayer = aim;
    if (engine::render::LineRenderer* line = _sight.get()) line->setEnabled(aim);
}

engine::Vector3 AISoldier::GetTargetPosition() const {
    const PlayerController* pc = _pc.get();
    if (!pc) return {};
    engine::Vector3 p = pc->Position();
    const GameManager* gm = pc->gameManager.get();
    // The sign of y tells the two worlds apart. With the soldier at y 3 and the boy at y -20, the
    // boy's place is mapped into the soldier's world, which keeps direction, range and aim usable.
    if (gm && (p.y > 0) != (transform().position().y > 0)) p = gm->GetOtherWorldPosition(p);
    p.y += 0.5f;
    return p;
}

Direction AISoldier::GetDirectionToTarget() const {
    return Toward(transform().position().x, GetTargetPosition().x);
}

bool AISoldier::TargetInRange() const {
    const engine::Vector3 me = transform().position();
    const engine::Vector3 t = GetTargetPosition();
    return std::hypot(t.x - me.x, t.y - me.y) < _attackRange;
}

bool AISoldier::CanAttackTarget() const {
    // Walls never block a shot at a boy inside the trigger: sight and hearing win over the ray.
    if (TargetDetected()) return true;
    const engine::Vector3 me = transform().position();
    // The ray starts 1 unit above the soldier's position, and something other than the boy in its
    // way makes the test fail.
    const engine::Vector2 origin{me.x, me.y + 1};
    const engine::Vector3 t = GetTargetPosition();
    const engine::physics::RaycastHit2D hit =
        CastRay(origin, {t.x - origin.x, t.y - origin.y}, 100, _layermask);
    return hit && IsPlayerCollider(*hit.collider, true);
}

void AISoldier::Aim(engine::anim::Skeleton& skeleton, engine::anim::Bone& bone) {
    if (!_aimAtPlayer) {
        bone.setToSetupPose();
        return;
    }
    const engine::Vector3 t = GetTargetPosition();
    const engine::Vector3 at = _skelanim->transform().position();
    const float dx = t.x - at.x;
    const float dy = t.y - at.y;
    // The x is negative on both sides of the soldier; only the distance counts. A target 4 across
    // and 1 up puts the bone at (-40, 10) and the first point of the sight line at about 4.12.
    skeleton.setBonePositionSkeletonSpace(bone, {-10 * std::fabs(dx), 10 * dy});
    if (engine::render::LineRenderer* line = _sight.get()) line->setPosition(0, {std::hypot(dx, dy), 0, 0});
}

void AISoldier::SayAggro() { say(_sayAggro); }
void AISoldier::SayAttack() { say(_sayAttack); }
void AISoldier::SayKill() { say(_sayKill); }
void AISoldier::SayWtf() { say(_sayWtf); }
void AISoldier::PewPew() { say(_gunSfx); }

} // namespace Veskal
