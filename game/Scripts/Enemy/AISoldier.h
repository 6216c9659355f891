#pragma once
// The armed soldier: guards one facing, patrols between its bounds or sleeps; notices the boy inside
// its trigger in front of it (sight) or behind it (hearing), aims at him for two seconds and shoots
// him. Level scripts hold it (SetSlave), drive Anim and RB, and make it vanish.

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Other/Timer.h"
#include "game/Scripts/ParentClasses/CharacterBase.h"

#include <string>

namespace engine::anim {
class Bone;
class Skeleton;
} // namespace engine::anim
namespace engine::physics {
class CapsuleCollider2D;
}
namespace engine::render {
class LineRenderer;
}

namespace Veskal {

class MultiAudioEventEmitter;

class AISoldier : public CharacterBase {
    ENGINE_COMPONENT(AISoldier, CharacterBase)

    // Stationary guards one facing; Patroller walks between its bounds and chases; Sleeper starts
    // asleep and becomes Stationary when woken.
    enum class AIType { Stationary = 0, Patroller = 1, Sleeper = 2 };

    AIType _aiType = AIType::Stationary;
    engine::Ref<engine::anim::SkeletonAnimation> _skelanim;
    // Shown only while aiming.
    engine::Ref<engine::render::LineRenderer> _sight;
    Direction _initialDirection = Direction::Left;
    float _speedWalk = 2;
    float _speedRun = 4;
    engine::Ref<engine::Transform> _boundLeft;
    engine::Ref<engine::Transform> _boundRight;
    float _attackRange = 11;
    float _delayIdle = 2;
    float _delayAttack = 2;
    engine::Ref<MultiAudioEventEmitter> _sayAggro;
    engine::Ref<MultiAudioEventEmitter> _sayAttack;
    engine::Ref<MultiAudioEventEmitter> _sayKill;
    engine::Ref<MultiAudioEventEmitter> _sayWtf;
    engine::Ref<MultiAudioEventEmitter> _gunSfx;
    std::string _animIdle = "idle";
    std::string _animWalk = "walk";
    std::string _animRun = "run";
    std::string _animAim = "aim";
    std::string _animShoot = "shoot";
    std::string _animWtf = "amused";
    std::string _animSleep = "sleep2";
    // The default layer and the player's.
    engine::LayerMask _layermask{257};
    ENGINE_FIELDS(_aiType, _skelanim, _sight, _initialDirection, _speedWalk, _speedRun, _boundLeft,
                  _boundRight, _attackRange, _delayIdle, _delayAttack, _sayAggro, _sayAttack, _sayKill,
                  _sayWtf, _gunSfx, _animIdle, _animWalk, _animRun, _animAim, _animShoot, _animWtf,
                  _animSleep, _layermask)

    // Seconds after the shot begins at which it kills; the boy's speed that wakes a sleeper.
    static constexpr float kKillDelay = 0.5f;
    static constexpr float kWakeSpeed = 2.4f;

    BaseAnimationControllerSkeleton* Anim() const;
    engine::physics::Body2D* RB() const;

    // Finds the parts, faces the initial direction, hooks the aim into the skeleton; a Sleeper sleeps,
    // every other soldier idles.
    void Init() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;

    void Sleep();
    void Idle() override;
    void Patrol();
    void Respond();
    void KeepAim();
    void Shoot();
    void Seek();
    void GetAmazed();
    void Vanish();
    // The return state becomes current, then Respond is entered keeping it.
    void LazyRespond();
    // Hides the skeleton at once, makes the capsule a trigger and halts.
    void VanishNow();

    // Swaps sight and hearing (what was behind is now in front), then turns.
    void SetDir(Direction dir) override;
    bool Go(Direction dir, bool run);
    bool CanGo(Direction dir) const;
    void StopMovement();
    void SetAds(bool aim);

    engine::Vector3 GetTargetPosition() const;
    Direction GetDirectionToTarget() const;
    bool TargetDetected() const { return _seePlayer || _hearPlayer; }
    bool TargetInRange() const;
    bool CanAttackTarget() const;
    bool SeesPlayer() const { return _seePlayer; }
    bool HearsPlayer() const { return _hearPlayer; }
    bool Aiming() const { return _aimAtPlayer; }
    AIType Type() const { return _aiType; }

    void SayAggro();
    void SayAttack();
    void SayKill();
    void SayWtf();
    void PewPew();

private:
    engine::Routine KillCheck();
    // The aiming step on the bone "AIM-GUN", inside the skeleton's update.
    void Aim(engine::anim::Skeleton& skeleton, engine::anim::Bone& bone);
    static Direction Toward(float from, float to) { return to > from ? Direction::Right : Direction::Left; }

    Timer _timerIdle;
    Timer _timerAim;
    engine::Ref<engine::physics::CapsuleCollider2D> _collider;
    bool _seePlayer = false;
    bool _hearPlayer = false;
    bool _aimAtPlayer = false;
    engine::Vector3 _lastTargetPosition;
};

} // namespace Veskal
