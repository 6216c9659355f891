/*
 * Drives the boy each frame through a chain of early exits: death first, then scripted movement,
 * flight, ledge climb, and last ground walking with jump and interaction. Two flags gate the
 * chain. freeWill passes control to scripts and back, while interacts is lowered for climbs and
 * pick-ups and raised again by their delayed callbacks. Walking and jumping set the body's
 * velocity, and animations go to the front or back skeleton, whichever view is current, so the
 * view has to be switched before an animation is started.
 */
#include "game/Scripts/Player/PlayerController.h"

#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/Interactor.h"
#include "game/Scripts/Player/ScaleZoneManager.h"
#include "game/Scripts/Player/ShadowPositioner.h"
#include "game/Scripts/_Music/SoundZoneManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Veskal {

ENGINE_REGISTER(PlayerController)

namespace {
// The layer that counts as ground but never stands in the boy's way.
constexpr int NonBlockingLayer = 19;
// A landing from the decaying minimum of the vertical speed below this kills.
constexpr float FatalFallSpeed = -10;
// Below this time scale (pause, death slow-down) the boy is left to scripts.
constexpr float SlaveTimeScale = 0.2f;
// Seconds in the air, not falling, after which the boy is kicked loose.
constexpr float StuckTime = 3;
// Delay of the hand-over of a picked-up item, in game time.
constexpr float PickUpDelay = 0.5f;
// Height of the listener in front of the camera plane.
constexpr float EarZ = 3;

// Stands for no animation; GetAnimName returns it without a lamp suffix, also for an empty name.
const std::string None = "<None>";

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Compares exactly. A target_position of all zeros means that there is no target, so the origin
// itself cannot be a destination of moveTo.
bool isZero(engine::Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
} // namespace

void PlayerController::awake() {
    isDead_ = false;
    frontView_ = true;
    currentDir_ = Direction::Left;
    gameManager = engine::findObjectOfType<GameManager>();
    inputManager = engine::findObjectOfType<InputManager>();
    camManager = engine::findObjectOfType<CamManager>();
    if (!collectableManager) collectableManager = engine::findObjectOfType<CollectableManager>(true);
    pushableMask = engine::LayerMask::getMask({"Pushable"});
    climbMask = engine::LayerMask::getMask({"Ladder"});
    rb = getComponent<engine::physics::Body2D>();
    // Without a zoneDetector both sensors stay null: Surface then reports 0 and FrameStep leaves
    // the scale alone.
    if (engine::GameObject* zd = zoneDetector.get()) {
        szone = zd->getComponent<SoundZoneManager>();
        scaleZoneManager = zd->getComponent<ScaleZoneManager>();
    }
    for (AudioEvent* ev : {&stepEvent, &jumpEvent, &takeOffEvent, &landEvent, &climbEvent, &pickUpEvent,
                           &pickFrontEvent, &suitfuckevent}) {
        ev->setOwner(*this);
        ev->Init(transform());
    }
}

void PlayerController::start() {
    if (BaseAnimationControllerSkeleton* back = animBack.get()) back->SetVisible(false);
    if (BaseAnimationControllerSkeleton* front = animFront.get()) front->SetState("idle");
    if (CamManager* cm = camManager.get()) cm->Snap();
    deathSnapshot.setOwner(*this);
    deathSnapshot.Init();
}

void PlayerController::update() {
    if (isDead_) {
        engine::physics::Body2D* body = rb.get();
        // DeathSequence switches the simulation off and sets alraedyded, so it runs once. A boy
        // who dies while his body is not simulated waits here until it is.
        if (body && body->simulated && !alraedyded) DeathSequence();
        return;
    }
    FrameStep();
}

void PlayerController::FrameStep() {
    if (const ScaleZoneManager* sz = scaleZoneManager.get()) {
        scale = sz->GetScale();
        // Scales and skin are written only when the zone scale changes. The large skin needs more
        // than 1.5; exactly 1.5 still gives the small one.
        if (scale != lastscale) {
            lastscale = scale;
            engine::Vector3 s{scale, scale, 1};
            transform().setLocalScale(s);
            for (BaseAnimationControllerSkeleton* a : {animFront.get(), animBack.get(), animStairs.get()})
                if (a) a->transform().setLocalScale(s);
            if (BaseAnimationControllerSkeleton* front = animFront.get())
                if (engine::anim::SkeletonAnimation* skel = front->skeleton(); skel && skel->skeleton())
                    skel->skeleton()->setSkin(scale > 1.5f ? "large" : "small");
        }
    }

    // Placed ahead of the exits below, so the listener keeps following the camera of the current
    // time during scripts, climbs and pick-ups. Without a game manager the present camera is used.
    if (engine::Transform* ear = Ear.get()) {
        CamManager* cm = camManager.get();
        GameManager* gm = gameManager.get();
        engine::GameObject* cam = nullptr;
        if (cm) cam = (!gm || gm->InPresent()) ? cm->PresentCam.get() : cm->PastCam.get();
        if (cam) {
            engine::Vector3 p = cam->transform().position();
            ear->setPosition({p.x, p.y, EarZ});
        }
    }

    // Tested before interacts, so a script can move the boy even while a climb or pick-up holds
    // that flag down.
    if (!freeWill || engine::Time::timeScale() <= SlaveTimeScale) {
        SlaveStep();
        return;
    }
    // Neither ground nor input is looked at during a climb or pick-up; otherwise the steps below
    // would replace its animation with idle or jump_2.
    if (!interacts) return;

    if (!IsGrounded()) {
        AirStep();
        return;
    }
    if (isFlying) {
        isFlying = false;
        landEvent.SetParameter("surface", Surface());
        landEvent.Play();
        if (minflyspeed < FatalFallSpeed) {
            // Only marks the death, after the landing sound has been started; the next update runs
            // DeathSequence.
            isDead_ = true;
            return;
        }
    }
    // With a radius of 0.2 this probe reaches 0.22, a little farther than the one in Walk. A ledge
    // in reach takes precedence over jumping, walking and interacting in this frame.
    if (Overlaps(obstacleCheck.get(), 1.1f * obstacleCheckRadius, climbMask)) {
        Climb();
        return;
    }
    InputManager* input = inputManager.get();
    if (input && input->isJumping) {
        engine::physics::Body2D* body = rb.get();
        // Above scale 1 the jump gains half of the excess, up to half again: scale 1.5 gives 1.25
        // times jumpSpeed, scale 2 and larger give 1.5 times. Smaller scales do not weaken it.
        float speed = scale >= 1 ? jumpSpeed * (1 + 0.5f * std::min(scale - 1, 1.0f)) : jumpSpeed;
        if (body) body->setVelocityY(speed);
        float surface = Surface();
        jumpEvent.SetParameter("surface", surface);
        takeOffEvent.SetParameter("surface", surface);
        jumpEvent.Play();
        takeOffEvent.Play();
    }
    // Runs in the frame of a jump too; it sets only the horizontal velocity, so the upward speed
    // just given survives.
    GroundMovement();
    // When framewithoutslave is false, as SetSlave leaves it, this step takes no interaction and
    // only raises the flag for the next one.
    if (framewithoutslave && interacts && input && input->isInteracting && canInteract())
        if (Interactor* i = interactor.get()) i->Interact();
    framewithoutslave = true;
}

void PlayerController::SlaveStep() {
    suitfuckevent.SetParameter("KOSMOSSTOP", 1);
    // A followed transform wins over target_position: while one is set, the boy is placed on it
    // every frame and a walk given by moveTo does not advance.
    if (engine::Transform* t = slavetarget.get()) {
        transform().setPosition(t->position());
        return;
    }
    if (isZero(target_position)) return;
    engine::physics::Body2D* body = rb.get();
    engine::Vector3 here = transform().position();
    engine::Vector2 delta{target_position.x - here.x, target_position.y - here.y};
    float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Standing on the target would divide by zero, so a tiny distance gives a zero direction,
    // which the arrival test below then accepts.
    engine::Vector2 d =
        length < 0.00001f ? engine::Vector2{} : engine::Vector2{delta.x / length, delta.y / length};
    float speed = walkSpeed * scale;
    engine::Vector2 velocity{d.x * speed, d.y * speed};
    if (body) body->setVelocity(velocity);
    SetAnim("walk");
    BaseAnimationControllerSkeleton* front = animFront.get();
    // The walk animation plays at the horizontal share of the speed: a target 3 to the side and 4
    // up gives 0.6. Arrival sets it back to 1.
    if (front && speed != 0) front->SetSpeed(std::fabs(velocity.x) / speed);

    float dt = engine::Time::deltaTime();
    float squared = delta.x * delta.x + delta.y * delta.y;
    // A step of the physics moves the boy farther than the frame test allows once the zone scale or
    // the physics step is large, so that he would overshoot the target back and forth; one physics
    // step of his walk away counts as arrived too.
    float physicsStep = speed * engine::Time::fixedDeltaTime();
    // With walkSpeed 2, scale 2, a frame of 1/60 s and a physics step of 0.02 s, the first test
    // accepts about 0.047 units and the second 0.08.
    bool arrived = squared < 2 * dt * dt * walkSpeed * walkSpeed || length <= physicsStep;
    if (!arrived) return;
    transform().setPosition(target_position);
    if (body) body->setVelocity({0, 0});
    // Cleared before the action is called, so that later frames find no target and do not arrive,
    // and call it, a second time.
    target_position = {};
    if (front) front->SetSpeed(1);
    SetAnim("idle");
    if (target_action) target_action();
}

void PlayerController::AirStep() {
    // The first step in the air starts the clock for the stuck kick and forgets the previous fall.
    if (!isFlying) {
        lasttimeground = engine::Time::time();
        minflyspeed = 0;
    }
    isFlying = true;
    SetAnim("jump_2");
    engine::physics::Body2D* body = rb.get();
    if (!body) return;
    engine::Vector2 v = body->velocity();
    // The minimum fades by a tenth each frame, so a fall that was braked in the air is forgiven:
    // -12 followed by two frames at -3 becomes -10.8 and then -9.72, which no longer kills. In a
    // fall that keeps getting faster, the current speed replaces it each time.
    minflyspeed *= 0.9f;
    if (v.y < minflyspeed) minflyspeed = v.y;

    if (InputManager* input = inputManager.get()) {
        float sx = WorldScaleX();
        // Steering in the air is gradual: at scale 1 a pushSpeed of 5 adds 1 unit of speed per
        // second, limited to runSpeed either way. With no direction given, the horizontal speed is
        // left alone.
        float add = pushSpeed / 5 * engine::Time::deltaTime() * sx;
        float cap = runSpeed * std::fabs(sx);
        if (input->Runs(Direction::Right) || input->Goes(Direction::Right))
            body->setVelocityX(std::clamp(v.x + add, -cap, cap));
        else if (input->Runs(Direction::Left) || input->Goes(Direction::Left))
            body->setVelocityX(std::clamp(v.x - add, -cap, cap));
    }
    if (engine::Time::time() - lasttimeground > StuckTime && v.y > -0.1f) {
        // Restarting the clock spaces the kicks, so a boy who is still wedged waits more than 3
        // seconds for the next one.
        lasttimeground = engine::Time::time();
        body->setVelocityY(jumpSpeed);
    }
}

void PlayerController::GroundMovement() {
    InputManager* input = inputManager.get();
    // Running is asked before walking and right before left, so the earlier branch wins when
    // several inputs are on. Standing sets no velocity; slowing down is left to the physics.
    if (input && input->Runs(Direction::Right)) {
        PlayMoveLoop(1);
        Walk(Direction::Right, true);
    } else if (input && input->Runs(Direction::Left)) {
        PlayMoveLoop(1);
        Walk(Direction::Left, true);
    } else if (input && input->Goes(Direction::Right)) {
        PlayMoveLoop(0);
        Walk(Direction::Right, false);
    } else if (input && input->Goes(Direction::Left)) {
        PlayMoveLoop(0);
        Walk(Direction::Left, false);
    } else {
        suitfuckevent.SetParameter("KOSMOSSTOP", 1);
        SetAnim("idle");
    }
}

void PlayerController::PlayMoveLoop(float walkrun) {
    if (suitfuckevent.IsPlaying()) return;
    // Both parameters are set before the start, so the loop begins with the right gait; a loop
    // that already plays is left untouched.
    suitfuckevent.SetParameter("KOSMOSSTOP", 0);
    suitfuckevent.SetParameter("WALKRUN", walkrun);
    suitfuckevent.PlayWithNoStopping();
}

void PlayerController::Walk(Direction dir, bool run) {
    run = run && runAvailable;
    SetDir(dir);
    float sign = (dir == Direction::Right ? 1.0f : -1.0f) * WorldScaleX();
    engine::physics::Body2D* body = rb.get();
    engine::LayerMask blocking{groundMask.value & ~(1u << NonBlockingLayer)};
    if (Overlaps(obstacleCheck.get(), obstacleCheckRadius, blocking)) {
        // Reached only when something blocks the way, so a pushable object counts only if the
        // blocking mask hits something as well. Pushing uses pushSpeed even when running was asked
        // for.
        if (Overlaps(obstacleCheck.get(), obstacleCheckRadius, pushableMask)) {
            if (body) body->setVelocityX(sign * pushSpeed);
            SetAnim("push");
        } else {
            if (body) body->setVelocityX(0);
            SetAnim("idle");
        }
        return;
    }
    if (body) body->setVelocityX(sign * (run ? runSpeed : walkSpeed));
    SetAnim(run ? "run" : "walk");
}

void PlayerController::Climb() {
    BaseAnimationControllerSkeleton* back = animBack.get();
    // SetDir turns the front skeleton only, so the back one is given the direction here, before it
    // is shown.
    if (back) back->SetDir(currentDir_);
    interacts = false;
    bool relight = LampOn();
    if (relight) SetLampState(false);
    // Must precede SetAnim, which picks the skeleton by the current view; with the front hidden,
    // the animation name also stays free of a lamp suffix.
    SetFrontView(false);
    bool startedInPresent = transform().position().y > 0;
    SetAnim("newAnimation_duplication1", 1, "idle", [this, relight, startedInPresent] {
        // A forced return during the climb has moved the boy to the other layer; the ledge's end
        // point belongs to the layer he left.
        bool sameLayer = (transform().position().y > 0) == startedInPresent;
        if (engine::Transform* end = climbOnObjectTransform.get(); end && sameLayer)
            SetPosition(end->position());
        SetFrontView(true);
        interacts = true;
        if (relight) SetLampState(true);
        if (BaseAnimationControllerSkeleton* b = animBack.get()) b->SetState("idle");
    });
    climbEvent.Play();
}

void PlayerController::DeathSequence() {
    if (engine::physics::Body2D* body = rb.get()) body->simulated = false;
    if (CamManager* cm = camManager.get()) cm->Death();
    if (GameManager* gm = gameManager.get()) gm->Death();
    deathSnapshot.Play();
    if (MultiAudioEventEmitter* lines = deathEventEmitter.get()) lines->Play();
    alraedyded = true;
    startRoutine(DeathRoutine());
    // Applies the stored view first, then the lines below force the front skeleton on whatever
    // that view was. It is made visible before GetAnimName is asked, because a hidden front
    // skeleton yields names without the lamp suffix.
    ResetView();
    if (BaseAnimationControllerSkeleton* back = animBack.get()) back->SetVisible(false);
    if (BaseAnimationControllerSkeleton* stairs = animStairs.get()) stairs->SetVisible(false);
    if (BaseAnimationControllerSkeleton* front = animFront.get()) {
        // Dying in the back view would otherwise leave no skeleton on screen.
        front->SetVisible(true);
        front->Clear();
        front->OverrideCurrent(GetAnimName("dead"), 1, "", nullptr);
    }
}

engine::Routine PlayerController::DeathRoutine() {
    // With a deathTime of 2 the snapshot is stopped and loading requested after 3 seconds.
    co_await engine::wait::seconds(deathTime + 1);
    deathSnapshot.Stop();
    if (GameManager* gm = gameManager.get()) gm->DeathGame();
    if (GameController* gc = engine::findObjectOfType<GameController>()) gc->StartLoading("");
}

void PlayerController::SetSlave(engine::Transform* targ) {
    framewithoutslave = false;
    freeWill = false;
    slavetarget = targ;
    if (engine::physics::Body2D* body = rb.get()) {
        // A kinematic body ignores gravity yet still moves by the velocity SlaveStep sets, so both
        // following and walking to a target work. Zeroing the velocity drops the speed he had when
        // control was taken.
        body->setKinematic(true);
        body->setVelocity({0, 0});
    }
    SetLampState(false);
}

void PlayerController::SetFree() {
    // The lamp that SetSlave put out is not lit again here.
    freeWill = true;
    slavetarget = nullptr;
    if (engine::physics::Body2D* body = rb.get()) body->setKinematic(false);
    if (ShadowPositioner* s = shad.get()) s->Free();
}

void PlayerController::moveTo(engine::Vector3 pos, std::function<void()> act) {
    // Only stores the goal; SlaveStep does the walking, so it advances while scripts have control
    // or time is slowed. A zero position takes the current goal away without turning the boy.
    target_position = pos;
    target_action = std::move(act);
    if (isZero(pos)) return;
    SetDir(pos.x < transform().position().x ? Direction::Left : Direction::Right);
}

void PlayerController::SetAnim(const std::string& state) {
    BaseAnimationControllerSkeleton* a = frontView_ ? animFront.get() : animBack.get();
    if (a) a->SetState(GetAnimName(state));
}

void PlayerController::SetAnim(const std::string& state, int _playTime, const std::string& _endState,
                               std::function<void()> func) {
    BaseAnimationControllerSkeleton* a = frontView_ ? animFront.get() : animBack.get();
    if (a) a->SetState(GetAnimName(state), _playTime, GetAnimName(_endState), std::move(func));
}

std::string PlayerController::GetAnimName(const std::string& animName) const {
    if (animName.empty() || animName == None) return None;
    const BaseAnimationControllerSkeleton* front = animFront.get();
    // With the front visible, "walk" becomes "walk_nolamp" without a lamp, "walk_light" with a lit
    // one and stays "walk" with an unlit one. With the front hidden it stays plain in all three
    // cases.
    if (front && !front->isVisible()) return animName;
    if (!lampAvailable) return animName + "_nolamp";
    return LampOn() ? animName + "_light" : animName;
}

void PlayerController::ResetView() { SetFrontView(frontView_); }

void PlayerController::SetFrontView(bool v) {
    frontView_ = v;
    if (BaseAnimationControllerSkeleton* front = animFront.get()) front->SetVisible(v);
    if (BaseAnimationControllerSkeleton* back = animBack.get()) back->SetVisible(!v);
    // The hand's object is active in the front view only, so anything carried beneath it goes
    // inactive while his back is shown.
    if (CollectableManager* hand = collectableManager.get()) hand->gameObject().setActive(v);
}

void PlayerController::Death() { isDead_ = true; }

engine::Vector3 PlayerController::Position() const { return transform().position(); }

CamManager* PlayerController::Cam() const { return camManager.get(); }

void PlayerController::setLamp(bool state) {
    // The light goes out whether the lamp is given or taken; a lamp just given starts unlit.
    SetLampState(false);
    lampAvailable = state;
}

void PlayerController::allowTeleport() {
    if (GameManager* gm = gameManager.get()) gm->AllowTeleport();
}

void PlayerController::SlaveShadow(bool b) {
    ShadowPositioner* s = shad.get();
    if (!s) return;
    if (b)
        s->Slave();
    else
        s->Free();
}

void PlayerController::PickUp(std::function<void()> afterAll) {
    SetFrontView(true);
    // Not raised again here: PerformActionOnTarget does so in its delayed call, and a direct
    // caller has to see to it itself. The same holds for PickFront.
    interacts = false;
    SetAnim("pick", 1, "idle", std::move(afterAll));
}

void PlayerController::PickFront(std::function<void()> afterAll) {
    SetFrontView(true);
    interacts = false;
    SetAnim("pick_table", 1, "idle", std::move(afterAll));
}

bool PlayerController::IsGrounded() const {
    return Overlaps(groundCheck.get(), groundCheckRadius, groundMask);
}

void PlayerController::SetDir(Direction dir) {
    if (BaseAnimationControllerSkeleton* front = animFront.get()) front->SetDir(dir);
    // Mirroring twice restores the original, so it is done only on a real change of direction.
    if (dir != currentDir_) MirrorChildren(transform());
    currentDir_ = dir;
}

void PlayerController::MirrorChildren(engine::Transform& parent) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.getChild(i);
        engine::Vector3 p = child->localPosition();
        // Only direct children are visited. One at x 0.5 with scale 1 goes to x -0.5 with scale
        // -1, while an ArmatureAnim child changes sides but keeps its scale.
        child->setLocalPosition({-p.x, p.y, p.z});
        if (child->gameObject().tag() == "ArmatureAnim") continue;
        engine::Vector3 s = child->localScale();
        child->setLocalScale({-s.x, s.y, s.z});
    }
}

void PlayerController::ShiftPosition(engine::Vector3 shift) {
    transform().setPosition(transform().position() + shift);
}

void PlayerController::SetPosition(engine::Vector3 position) { transform().setPosition(position); }

void PlayerController::PerformAction(const std::string&, std::function<void()>) {}

void PlayerController::PerformActionOnTarget(const std::string& actionType, engine::GameObject* target,
                                             std::function<void()> onCompletion) {
    // Any other action, or a null target, ends here without onCompletion being called.
    if (!equalsIgnoringCase(actionType, "pickUp") || !target) return;
    // Held as a Ref, not a raw pointer, because the hand-over happens half a second later.
    engine::Ref<engine::GameObject> item = target;
    Coroutines::DoAfterTime(this, PickUpDelay, [this, item] {
        // A boy who died while bending down hands nothing over.
        if (isDead_) return;
        if (CollectableManager* hand = collectableManager.get()) hand->pickUp(item.get());
        interacts = true;
    });
    const engine::GameObject* mark = pickUpTreshold.get();
    // An item above the mark is taken with the table animation; one level with it or lower, or any
    // item when there is no mark, with the bending one.
    if (mark && target->transform().position().y > mark->transform().position().y)
        PickFront(std::move(onCompletion));
    else
        PickUp(std::move(onCompletion));
}

bool PlayerController::canInteract() {
    if (GameManager* gm = gameManager.get()) {
        // Above y 0 counts as the present. While his height and the manager disagree, say y 12
        // with InPresent false, nothing can be used.
        if ((transform().position().y > 0) != gm->InPresent()) return false;
        if (gm->IsMovingThroughDoor()) return false;
    }
    return interacts;
}

void PlayerController::SetLampState(bool state) {
    if (GameManager* gm = gameManager.get()) gm->SetLampState(state);
}

bool PlayerController::LampOn() const {
    const GameManager* gm = gameManager.get();
    return gm && gm->isLampOn;
}

float PlayerController::Surface() const {
    const SoundZoneManager* s = szone.get();
    return s ? s->GetSurface() : 0.0f;
}

float PlayerController::WorldScaleX() const { return transform().lossyScale().x; }

bool PlayerController::Overlaps(const engine::Transform* at, float radius, engine::LayerMask mask) const {
    // A missing check point reports no contact, so without a groundCheck the boy counts as
    // airborne all the time.
    if (!at) return false;
    engine::Vector3 p = at->position();
    return engine::physics::Physics2D::overlapCircle({p.x, p.y}, radius, mask) != nullptr;
}

} // namespace Veskal
