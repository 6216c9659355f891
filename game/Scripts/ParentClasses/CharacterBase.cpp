/*
 * Runs a character as a state machine in which a null `_state` means halted. Each update calls the
 * current state method, which may install another one through Enter. SetSlave takes that pointer
 * away while a script holds the character and gives it back on release. The remaining methods
 * supply what states need: facing, walking bounds, ray casts and the reference to the boy.
 */
#include "game/Scripts/ParentClasses/CharacterBase.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerReference.h"

namespace Veskal {

ENGINE_REGISTER(CharacterBase)

void CharacterBase::update() {
    if (_state) (this->*_state)();
}

void CharacterBase::SetDir(Direction dir) {
    if (dir == _dir) return;
    if (BaseAnimationControllerSkeleton* anim = _anim.get()) anim->SetDir(dir);
    PlayerController::MirrorChildren(transform());
    _dir = dir;
}

void CharacterBase::SetSlave(bool slaved) {
    if (slaved) {
        // Only the first hold records the state: on a second one `_state` is already null and
        // would overwrite the kept state.
        if (!_slaved) {
            _slaveState = _state;
            _enterOnRelease = false;
        }
        _slaved = true;
        _state = nullptr;
        if (engine::physics::Body2D* body = _rb.get()) {
            body->setKinematic(true);
            body->setVelocity({0, 0});
        }
        return;
    }
    if (engine::physics::Body2D* body = _rb.get()) body->setKinematic(false);
    // Copies the kept state and clears the hold before anything runs, because the state method
    // called below may itself use EnterWhenFree or be held again.
    const State kept = _slaveState;
    const bool enter = _enterOnRelease;
    _slaveState = nullptr;
    _slaved = false;
    _enterOnRelease = false;
    // Enter does entry work only for a state that is not current. A null here makes the replaced
    // state start from its entry, while an untouched state is put back as current and simply goes
    // on with its next frame.
    _state = enter ? nullptr : kept;
    if (enter) (this->*kept)();
}

PlayerController* CharacterBase::Player() const { return _pc.get(); }

void CharacterBase::CallReturnState() {
    if (_retState)
        (this->*_retState)();
    else
        Idle();
}

bool CharacterBase::FindParts() {
    _anim = gameObject().getComponentInChildren<BaseAnimationControllerSkeleton>();
    _rb = gameObject().getComponent<engine::physics::Body2D>();
    if (_anim && _rb) return true;
    engine::Log::warning(
        "[" + typeInfo().name + "] '" + name() +
        "' needs a rigid body and an animation controller among its children; it stays halted.");
    return false;
}

bool CharacterBase::MayGo(Direction dir, const engine::Transform* left,
                          const engine::Transform* right) const {
    // Strict comparisons make the bound itself a stop: with bounds at -3 and 5, a character at x =
    // 5 may go left but not right.
    const float x = transform().position().x;
    if (dir == Direction::Right) return right && x < right->position().x;
    return left && x > left->position().x;
}

bool CharacterBase::IsPlayerCollider(engine::physics::Collider2D& other, bool tagIgnoresCase) {
    const std::string& tag = other.gameObject().tag();
    return (tagIgnoresCase ? engine::text::equalsIgnoreCase(tag, "Player") : tag == "Player") ||
           other.gameObject().getComponent<PlayerReference>() != nullptr;
}

bool CharacterBase::TakePlayer(engine::physics::Collider2D& other, bool tagIgnoresCase) {
    if (!IsPlayerCollider(other, tagIgnoresCase)) return false;
    if (_pc) return true;
    if (PlayerController* pc = other.gameObject().getComponent<PlayerController>())
        _pc = pc;
    else if (PlayerReference* ref = other.gameObject().getComponent<PlayerReference>())
        _pc = ref->PC();
    // True even when neither component supplied a controller, so a caller must still check
    // Player() for null.
    return true;
}

PlayerController* CharacterBase::LookUpPlayer() {
    if (!_pc)
        if (engine::GameObject* boy = engine::findWithTag("Player"))
            _pc = boy->getComponent<PlayerController>();
    return _pc.get();
}

engine::physics::RaycastHit2D CharacterBase::CastRay(engine::Vector2 origin, engine::Vector2 direction,
                                                     float distance, engine::LayerMask mask) const {
    // Returns the first foreign hit in the order raycastAll delivers them, or an empty hit when
    // the ray meets only this character or nothing.
    for (const engine::physics::RaycastHit2D& hit :
         engine::physics::Physics2D::raycastAll(origin, direction, distance, mask))
        if (!hit.collider->transform().isChildOf(transform())) return hit;
    return {};
}

void CharacterBase::HookLocalPose(engine::anim::SkeletonAnimation& skeleton,
                                  std::function<void(engine::anim::Skeleton&)> step) {
    // Without a skeleton the step is dropped and not retried, so the skeleton must exist before
    // this is called.
    if (engine::anim::Skeleton* s = skeleton.skeleton()) s->afterLocalPose.add(std::move(step), this);
}

} // namespace Veskal
