#pragma once
// What every scripted character shares: the current state and the return state as member-function
// pointers (so "is this the current state" is a comparison), the driver that runs the current state
// once per frame, the hold of a level script (SetSlave), facing with the mirroring of the children,
// the bound rule of walking, the boy learned from a collider or looked up, rays that never report the
// character's own colliders, and the hook into the skeleton's local-pose update.
//
// A state method begins with `if (Enter(&Class::State)) { entry work; return; }`: the first call
// installs the state and does its entry work, a call while it is current runs one frame.

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Scripts/Animation/Direction.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <functional>
#include <string_view>

namespace engine::anim {
class Skeleton;
class SkeletonAnimation;
} // namespace engine::anim
namespace engine::physics {
class Body2D;
class Collider2D;
} // namespace engine::physics

namespace Veskal {

class BaseAnimationControllerSkeleton;
class PlayerController;

class CharacterBase : public LevelObject {
    ENGINE_COMPONENT(CharacterBase, LevelObject)

    using State = void (CharacterBase::*)();

    // The driver: runs the current state, if any.
    void update() override;

    // Where a reaction goes back to when it remembers no state.
    virtual void Idle() = 0;
    // Turns to `dir`: the animation controller faces it and the children are mirrored; nothing when
    // already facing it.
    virtual void SetDir(Direction dir);
    Direction Dir() const { return _dir; }

    // true: halts the character (state null, body kinematic and still), keeping the state it was in;
    // a second hold keeps the first kept state. false: body dynamic, the kept state is current again
    // (none without an earlier hold: the character stays halted). The return state of a reaction is
    // left alone either way.
    void SetSlave(bool slaved);
    bool IsSlave() const { return _slaved; }

    template <class C>
    bool IsState(void (C::*state)()) const {
        return _state == static_cast<State>(state);
    }
    bool Halted() const { return _state == nullptr; }
    // The boy as known to the character; null until learned.
    PlayerController* Player() const;

protected:
    // Installs `state` and returns true when it is not current (the caller then does its entry work);
    // false when it is (the caller runs a frame).
    template <class C>
    bool Enter(void (C::*state)()) {
        if (IsState(state)) return false;
        _state = static_cast<State>(state);
        return true;
    }
    template <class C>
    void Install(void (C::*state)()) {
        _state = static_cast<State>(state);
    }
    // For a delayed action or an animation callback: enters `state` now, or, while a script holds the
    // character, on its release (in place of the kept state, which has ended meanwhile).
    template <class C>
    void EnterWhenFree(void (C::*state)()) {
        if (!_slaved) return (static_cast<C*>(this)->*state)();
        _slaveState = static_cast<State>(state);
        _enterOnRelease = true;
    }
    // Calls the remembered return state, which re-enters it; Idle when none is remembered.
    void CallReturnState();

    // Takes the animation controller from the children and the body from the object; false (one
    // warning) when either is missing.
    bool FindParts();
    // The bound rule: toward a side only while its bound is set and not yet passed.
    bool MayGo(Direction dir, const engine::Transform* left, const engine::Transform* right) const;
    // Whether the collider counts as the boy: tag "Player" (exactly or ignoring case) or a PlayerReference.
    static bool IsPlayerCollider(engine::physics::Collider2D& other, bool tagIgnoresCase);
    // Whether the collider counts as the boy (tag "Player", exactly or ignoring case, or a
    // PlayerReference); the first such collider also teaches the character who the boy is.
    bool TakePlayer(engine::physics::Collider2D& other, bool tagIgnoresCase);
    // The boy by the tag "Player" when none is known yet.
    PlayerController* LookUpPlayer();
    // The nearest hit of the ray that is not a collider of this character (its object or children):
    // a ray cast from inside its own body would otherwise always report that body.
    engine::physics::RaycastHit2D CastRay(engine::Vector2 origin, engine::Vector2 direction, float distance,
                                          engine::LayerMask mask) const;
    // Runs `step` each time the skeleton has its local pose for the frame, before its world pose.
    void HookLocalPose(engine::anim::SkeletonAnimation& skeleton,
                       std::function<void(engine::anim::Skeleton&)> step);

    State _state = nullptr;
    State _retState = nullptr;
    Direction _dir = Direction::Left;
    engine::Ref<BaseAnimationControllerSkeleton> _anim;
    engine::Ref<engine::physics::Body2D> _rb;
    engine::Ref<PlayerController> _pc;

private:
    // The state kept by a script's hold, apart from the reaction's return state.
    State _slaveState = nullptr;
    bool _slaved = false;
    // The kept state was replaced while held and is entered, not just reinstalled, on release.
    bool _enterOnRelease = false;
};

} // namespace Veskal
