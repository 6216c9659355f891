#pragma once
// The boy: the body that the touch controls move (walk, run, push, jump, air control, climbing onto
// ledges), the lamp variant of every animation, the pick-up, the death sequence, and the slave mode
// in which level scripts place him, walk him to a point and play his animations.

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Interfaces/ICharacterController.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <functional>
#include <string>

namespace engine::physics {
class Body2D;
}

class ShadowPositioner;

namespace Veskal {

class BaseAnimationControllerSkeleton;
class CamManager;
class CollectableManager;
class GameManager;
class InputManager;
class Interactor;
class MultiAudioEventEmitter;
class ScaleZoneManager;
class SoundZoneManager;

class PlayerController : public engine::Component, public ICharacterController {
    ENGINE_COMPONENT(PlayerController, engine::Component)

    // The rig, set in data.
    engine::Ref<engine::GameObject> zoneDetector;
    engine::Ref<engine::Transform> Ear;
    engine::Ref<engine::GameObject> pickUpTreshold;
    engine::Ref<Interactor> interactor;
    AudioEvent stepEvent;
    AudioEvent jumpEvent;
    AudioEvent takeOffEvent;
    AudioEvent landEvent;
    AudioEvent climbEvent;
    AudioEvent pickUpEvent;
    AudioEvent pickFrontEvent;
    // The movement loop, with the parameters "KOSMOSSTOP" and "WALKRUN".
    AudioEvent suitfuckevent;
    engine::Ref<::ShadowPositioner> shad;
    float walkSpeed = 1.5f;
    float runSpeed = 2;
    float pushSpeed = 0.5f;
    float jumpSpeed = 2;
    engine::Ref<engine::Transform> groundCheck;
    float groundCheckRadius = 0.3f;
    engine::LayerMask groundMask;
    engine::Ref<engine::Transform> obstacleCheck;
    float obstacleCheckRadius = 0.3f;
    engine::Ref<BaseAnimationControllerSkeleton> animFront;
    engine::Ref<BaseAnimationControllerSkeleton> animBack;
    engine::Ref<BaseAnimationControllerSkeleton> animStairs;
    engine::Ref<engine::Transform> climbOnObjectTransform;
    engine::Ref<MultiAudioEventEmitter> deathEventEmitter;
    float deathTime = 5;
    AudioEvent deathSnapshot;

    // Found at creation.
    engine::Ref<SoundZoneManager> szone;
    engine::Ref<ScaleZoneManager> scaleZoneManager;
    engine::LayerMask pushableMask;
    engine::LayerMask climbMask;
    engine::Ref<engine::physics::Body2D> rb;
    engine::Ref<InputManager> inputManager;
    engine::Ref<CamManager> camManager;
    engine::Ref<CollectableManager> collectableManager;
    engine::Ref<GameManager> gameManager;

    // Read and written by other objects: doors and levers clear interacts, no-run zones runAvailable.
    bool interacts = true;
    bool isFlying = false;
    bool freeWill = true;
    engine::Ref<engine::Transform> slavetarget;
    bool lampAvailable = true;
    bool runAvailable = true;
    // The walk target of slave mode; (0, 0, 0) means none.
    engine::Vector3 target_position;
    std::function<void()> target_action;
    float lasttimeground = 0;
    float minflyspeed = 0;
    bool framewithoutslave = true;
    bool alraedyded = false;
    float scale = 1;
    float lastscale = 1;
    ENGINE_FIELDS(zoneDetector, Ear, pickUpTreshold, interactor, stepEvent, jumpEvent, takeOffEvent,
                  landEvent, climbEvent, pickUpEvent, pickFrontEvent, suitfuckevent, shad, walkSpeed,
                  runSpeed, pushSpeed, jumpSpeed, groundCheck, groundCheckRadius, groundMask, obstacleCheck,
                  obstacleCheckRadius, animFront, animBack, animStairs, climbOnObjectTransform,
                  deathEventEmitter, deathTime, deathSnapshot, collectableManager, lampAvailable,
                  runAvailable)

    void awake() override;
    void start() override;
    void update() override;

    // Takes the boy over: kinematic and still, the lamp off; he sticks to targ when it is given.
    void SetSlave(engine::Transform* targ);
    // Hands the boy back: dynamic again, the shadow freed.
    void SetFree();
    bool HasFreeWill() const { return freeWill; }
    // The walk target of slave mode and the action run on arrival; (0, 0, 0) clears the target.
    void moveTo(engine::Vector3 pos, std::function<void()> act);
    // Looping request on the skeleton shown (front or back), with the lamp variant of the name.
    void SetAnim(const std::string& state);
    // Counted request on the same skeleton.
    void SetAnim(const std::string& state, int _playTime, const std::string& _endState,
                 std::function<void()> func);
    // "<None>" for null or "<None>"; the name itself while the front skeleton is hidden; else the
    // "_light" variant with the lamp on, the plain name with it off, "_nolamp" without the lamp.
    std::string GetAnimName(const std::string& animName) const;
    // Applies FrontView again.
    void ResetView();
    // Kills the boy; the sequence runs in the next frame.
    void Death();
    bool IsDead() const { return isDead_; }
    bool FrontView() const { return frontView_; }
    Direction CurrentDir() const { return currentDir_; }
    engine::Vector3 Position() const;
    CamManager* Cam() const;
    // Switches the lamp off, then owns it or not.
    void setLamp(bool state);
    bool getLamp() const { return lampAvailable; }
    // The next time jump is allowed at once.
    void allowTeleport();
    // Pins the shadow under the feet (true) or lets it follow the ground.
    void SlaveShadow(bool b);
    // Front view, busy, "pick" (or "pick_table") once, then "idle" and afterAll.
    void PickUp(std::function<void()> afterAll);
    void PickFront(std::function<void()> afterAll);
    // A collider of groundMask overlaps the circle under the feet.
    bool IsGrounded() const;

    void SetDir(Direction dir) override;
    void ShiftPosition(engine::Vector3 shift) override;
    void SetPosition(engine::Vector3 position) override;
    void PerformAction(const std::string& actionType, std::function<void()> onCompletion) override;
    // "pickUp" (any case): the pick animation now, the item into the hand 0.5 s later.
    void PerformActionOnTarget(const std::string& actionType, engine::GameObject* target,
                               std::function<void()> onCompletion) override;
    // In the shown time layer, not going through a door, and not busy.
    bool canInteract() override;
    engine::GameObject* GetObject() override { return &gameObject(); }

    // For every direct child: negates its local x position and, unless it is tagged "ArmatureAnim",
    // its local x scale.
    static void MirrorChildren(engine::Transform& parent);

private:
    void SetFrontView(bool v);
    void FrameStep();
    void SlaveStep();
    void AirStep();
    void GroundMovement();
    void Walk(Direction dir, bool run);
    void Climb();
    void DeathSequence();
    engine::Routine DeathRoutine();
    void SetLampState(bool state);
    bool LampOn() const;
    void PlayMoveLoop(float walkrun);
    float Surface() const;
    float WorldScaleX() const;
    bool Overlaps(const engine::Transform* at, float radius, engine::LayerMask mask) const;

    bool isDead_ = false;
    bool frontView_ = true;
    Direction currentDir_ = Direction::Left;
};

} // namespace Veskal
