/*
 * Runs the two time layers of a level and offers the switches that scripts, touch buttons and the
 * pause overlay call. A jump passes from key or button through JumpRequest() to Teleport(), which
 * changes inPresent_ and the timers at once and leaves the player's move to the end of the blend.
 * update() polls those timers for the sound cue, the forced return and the end of the reload wait.
 * For the freeze, PauseFallback() and ResumeFallback() set the direction of lrp, and
 * ApplyFallback() acts on sound and timers. Conversions between layers go by the height of the
 * position, not by inPresent_.
 */
#include "game/Scripts/Managers/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/CollisionChecker.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(GameManager)
ENGINE_METHODS(GameManager, PauseGame, ContinueGame, OverlayExit)

namespace {
// Under this many seconds left on the stay, a freeze or unfreeze of the forced return applies at once
// (the freeze ramp's length).
constexpr float FallbackRampTime = 2;
// A checkpoint restored in the past resumes this far into the stay and into the jump sound.
constexpr float SnapStayElapsed = 2.8f;
// With the default times the regular cue falls 19 - 17 = 2 s after a jump. A stay resumed at 2.8 s
// is already past that point, so the cue is given shortly after the snap instead.
constexpr float SnapCueDelay = 0.2f;
} // namespace

void GameManager::awake() {
    inPresent_ = true;
    blockedTeleport_ = false;
    paramLerp.IsZero = true;
    soundManager = engine::findObjectOfType<SoundManager>();
    for (AudioEvent* e :
         {&teleportEvent, &teleportBackEvent, &lampEvent, &CantTeleportBackEvent, &jump_oneshot}) {
        e->setOwner(*this);
        e->Init();
    }
    player = engine::findWithTag("Player");
    if (engine::GameObject* p = player.get()) playerController = p->getComponent<PlayerController>();
    past = engine::find("Past");
    present = engine::find("Present");
    inputManager = engine::findObjectOfType<InputManager>();
    camManager = engine::findObjectOfType<CamManager>();
    collisionChecker = engine::findObjectOfType<CollisionChecker>();
    if (present) PresentOffset = present->transform().position();
    if (past) PastOffset = past->transform().position();
    reloadTimer.Reset(engine::Time::time(), {});
}

void GameManager::update() {
    const float dt = engine::Time::deltaTime();

    // 1. The layer ramp of the global audio parameter; the frame of arrival writes nothing.
    paramLerp.GetNext(dt);
    // The square root makes the change uneven: value 0 (present) stands for 100, 0.25 for 50 and 1
    // (past) for 0.
    if (!paramLerp.Ended())
        if (SoundManager* sm = soundManager.get())
            sm->SetParameterForAll("TIME_DIALOG", (1 - std::sqrt(paramLerp.value)) * 100);

    // 2-4. The freeze ramp of the forced return, applied once when it completes.
    SetCutscene(lrp.GetNext(dt));
    // didcrap lets a completed ramp act once; without it the sound and timers would be paused or
    // resumed again in every frame the ramp rests at its end.
    if (lrp.value > 0.99f && !lrp.IsZero && !didcrap) ApplyFallback(true);
    if (lrp.value < 0.01f && lrp.IsZero && !didcrap) ApplyFallback(false);

    InputManager* in = inputManager.get();
    // 5. The pause key.
    if (in && in->Cancel() && overlay) {
        if (isMenuOn)
            ContinueGame();
        else
            PauseGame();
    }

    // 6. The stay timer is read once, before the lamp and the jump are handled.
    const bool expired = teleportBackTimer.Next();

    // 7. The lamp key.
    if (in && lampallowed && in->TurnMagicLamp() && LampUsable()) ChangeLampState();

    // 8. The stay in the past: the jump sound's cue, and the forced return or, with the present spot
    // taken, the player's death behind the blend.
    if (!inPresent_) {
        if (soundResumeTimer.Next()) teleportEvent.TriggerCue();
        if (expired) {
            // A forced return raises this here and again from Teleport() when the blend ends, so
            // listeners must bear two calls.
            onTPBack.invoke();
            if (OtherSpotFree()) {
                Teleport(true);
            } else if (PlayerController* pc = playerController.get()) {
                pc->SetSlave(nullptr);
                pc->SetAnim("idle");
                engine::Ref<PlayerController> doomed = pc;
                Blend([doomed] {
                    if (PlayerController* p = doomed.get()) p->Death();
                });
            }
        }
    }

    // 9. The reload wait is refreshed before a jump request is judged.
    canTeleport = canTeleport || reloadTimer.Next();

    // 10. The lamp key held long enough: a jump request (the hold is consumed only when usable).
    if (in && LampUsable() && in->TravelInTime()) JumpRequest();
}

PlayerController* GameManager::PC() const { return playerController.get(); }

InputManager* GameManager::input() const { return inputManager.get(); }

// Example with Present at y = 10 and Past at y = -90: height 12 gives 12 - 10 - 90 = -88, and -88
// gives -88 + 10 + 90 = 12. The offsets must keep twins on opposite sides of y = 0, or the way
// back takes the wrong branch.
engine::Vector3 GameManager::GetOtherWorldPosition(engine::Vector3 pos) const {
    if (pos.y >= 0) return pos - PresentOffset + PastOffset;
    return pos + PresentOffset - PastOffset;
}

engine::Vector3 GameManager::ChangeWorldPosition(engine::Vector3 pos, bool presentTime) const {
    return (pos.y >= 0) == presentTime ? pos : GetOtherWorldPosition(pos);
}

engine::Vector3 GameManager::GetLocalPosition(engine::Vector3 pos) const {
    return pos.y >= 0 ? pos - PresentOffset : pos - PastOffset;
}

engine::Vector3 GameManager::LocalPlayerPosition() const {
    const engine::GameObject* p = player.get();
    return p ? GetLocalPosition(p->transform().position()) : engine::Vector3{};
}

engine::Vector3 GameManager::GetGlobalPosition(engine::Vector3 pos, bool presentTime) const {
    return pos + (presentTime ? PresentOffset : PastOffset);
}

// Must run before inPresent_ flips, since it reads the layer being left.
void GameManager::LeaveLayer() { paramLerp.IsZero = !inPresent_; }

// The stay and the reload wait count from this call, not from the end of the blend. With the
// default times, a jump at second 100 puts the cue at 102 and the forced return at 119; a return
// at 100 ends the wait at 115. Until the blend moves the player, inPresent_ is ahead of his
// position and isTeleporting() is true.
void GameManager::Teleport(bool hard) {
    const float now = engine::Time::time();
    LeaveLayer();
    if (inPresent_) {
        teleportBackTimer.Reset(now + teleportBackTime, {});
        soundResumeTimer.Reset(now + teleportBackTime - teleportSoundTime, {});
        teleportEvent.Play();
    } else {
        reloadTimer.Reset(now + teleportReloadTime, {});
        canTeleport = false;
        if (!hard) {
            teleportEvent.Stop();
            teleportBackEvent.Play();
        }
    }
    IsLampOn(false);
    inPresent_ = !inPresent_;
    engine::Ref<GameManager> self = this;
    Blend([self] {
        GameManager* gm = self.get();
        if (!gm) return;
        gm->onTPBack.invoke();
        if (PlayerController* pc = gm->playerController.get())
            pc->SetPosition(gm->GetOtherWorldPosition(pc->Position()));
    });
}

void GameManager::SnapTeleport() {
    const float now = engine::Time::time();
    LeaveLayer();
    if (inPresent_) {
        // With the default stay of 19 s, 16.2 s remain, and the sound is moved to 2800 to match.
        teleportBackTimer.Reset(now + teleportBackTime - SnapStayElapsed, {});
        soundResumeTimer.Reset(now + SnapCueDelay, {});
        teleportEvent.Play();
        teleportEvent.setTime(static_cast<int>(SnapStayElapsed * 1000));
    } else {
        reloadTimer.Reset(now + teleportReloadTime, {});
        canTeleport = false;
        teleportEvent.Stop();
    }
    IsLampOn(false);
    inPresent_ = !inPresent_;
    if (PlayerController* pc = playerController.get()) pc->SetPosition(GetOtherWorldPosition(pc->Position()));
    if (CameraShader* cs = Shader()) cs->TeleportSnap({});
}

bool GameManager::PlayerInPresent() const {
    const engine::GameObject* p = player.get();
    return p && p->transform().position().y > 0;
}

void GameManager::PlsDontTeleport() {
    const bool playerPresent = PlayerInPresent();
    if (CameraShader* cs = Shader()) cs->PlsDontTeleport(playerPresent);
    const float ago = engine::Time::time() - 1;
    if (inPresent_ && !playerPresent) {
        // The stay is not timed: he stays in the past until a script or a jump brings him back.
        reloadTimer.Reset(ago, {});
        reloadTimer.Next();
        canTeleport = true;
        teleportEvent.Stop();
        teleportBackEvent.Stop();
    } else if (!inPresent_ && playerPresent) {
        // Armed one second back and read at once, both timers spend their expiry here, so it
        // cannot fire the cue or a return in a later untimed stay.
        teleportBackTimer.Reset(ago, {});
        soundResumeTimer.Reset(ago, {});
        teleportBackTimer.Next();
        soundResumeTimer.Next();
        teleportEvent.Stop();
    }
    inPresent_ = playerPresent;
}

bool GameManager::isTeleporting() const { return inPresent_ != PlayerInPresent(); }

CameraShader* GameManager::Shader() const {
    if (!shader_) shader_ = engine::findObjectOfType<CameraShader>();
    return shader_.get();
}

// Without a compositor the action runs before this returns, so callers must have finished their
// own state changes first.
void GameManager::Blend(std::function<void()> end) {
    if (CameraShader* cs = Shader())
        cs->Teleport(std::move(end));
    else
        end();
}

bool GameManager::JumpedRecently() const {
    const CameraShader* cs = Shader();
    return cs && cs->IsJumping();
}

bool GameManager::IsMovingThroughDoor() const {
    const CameraShader* cs = Shader();
    return cs && cs->IsMovingThroughDoor();
}

void GameManager::AllowTeleport() {
    canTeleport = true;
    reloadTimer.Reset(0, {});
}

void GameManager::SetCutscene(float value) { teleportEvent.SetParameter("CUTSCENE", value * 100); }

// The sound and both timers stop and go on together, so the cue and the forced return keep their
// place relative to the sound.
void GameManager::ApplyFallback(bool frozen) {
    didcrap = true;
    if (frozen) {
        teleportEvent.Pause();
        teleportBackTimer.Pause();
        soundResumeTimer.Pause();
    } else {
        teleportEvent.unPause();
        teleportBackTimer.Resume();
        soundResumeTimer.Resume();
    }
}

void GameManager::PauseFallback() {
    if (inPresent_) return;
    lrp.IsZero = false;
    didcrap = false;
    // With 5 s left the ramp has time to finish and update() applies the freeze; with 1.5 s left
    // the return would come before the ramp completes, so the freeze is applied here.
    if (teleportBackTimer.RemainingTime() >= FallbackRampTime) return;
    // The ramp is moved to its end too, or the next update() would overwrite the parameter with a
    // value from mid-ramp.
    lrp.Snap();
    SetCutscene(1);
    // Pausing a timer that is due consumes its expiry; re-armed just ahead, the return follows right
    // after the freeze is lifted.
    if (teleportBackTimer.CheckNext())
        teleportBackTimer.Reset(engine::Time::time() + 2 * engine::Time::deltaTime(), {});
    ApplyFallback(true);
}

void GameManager::ResumeFallback() {
    if (inPresent_) return;
    lrp.IsZero = true;
    didcrap = false;
    // With 2 s or more left, the sound and timers stay paused until the ramp is back near 0, where
    // update() lifts the freeze.
    if (teleportBackTimer.RemainingTime() >= FallbackRampTime) return;
    lrp.Snap();
    SetCutscene(0);
    ApplyFallback(false);
}

void GameManager::SetLampState(bool state) {
    if (state != isLampOn) ChangeLampState();
}

void GameManager::ChangeLampState() {
    lampEvent.SetParameter("Lantern", isLampOn ? 1.0f : 0.0f);
    lampEvent.Play();
    IsLampOn(!isLampOn);
}

// Changes of the lamp state go through here so that the camera rig's flag stays equal to isLampOn.
void GameManager::IsLampOn(bool on) {
    isLampOn = on;
    if (CamManager* cm = camManager.get()) cm->isLampOn = on;
}

bool GameManager::LampUsable() const {
    const PlayerController* pc = playerController.get();
    return lampallowed && pc && pc->lampAvailable && pc->HasFreeWill();
}

// True from CheckCollision() is read as a free spot, not as a hit.
bool GameManager::OtherSpotFree() const {
    CollisionChecker* probe = collisionChecker.get();
    return !probe || probe->CheckCollision();
}

void GameManager::TurnLamp() {
    if (LampUsable()) ChangeLampState();
}

void GameManager::TeleportLamp() {
    if (LampUsable()) JumpRequest();
}

// A taken spot, a blend still moving or a door transition drops the request in silence. The
// refusal sound is kept for the reload wait and the block, and is not restarted while it plays.
void GameManager::JumpRequest() {
    if (!OtherSpotFree() || JumpedRecently() || IsMovingThroughDoor()) return;
    if ((canTeleport && !blockedTeleport_) || !inPresent_)
        Teleport(false);
    else if (!CantTeleportBackEvent.IsPlaying())
        CantTeleportBackEvent.Play();
}

// DeathGame() uses this too, so isMenuOn can be true without the overlay. Resuming sets the time
// scale to 1, not to what it was before.
void GameManager::SetPlaying(bool playing) {
    engine::Time::setTimeScale(playing ? 1.0f : 0.0f);
    if (SoundManager* sm = soundManager.get()) sm->SetPitchForAll(playing ? 1.0f : 0.0f);
    isMenuOn = !playing;
}

void GameManager::PauseGame() {
    if (CameraShader* cs = Shader()) cs->setPause(true);
    SetPlaying(false);
    engine::input::Input::setCursorVisible(true);
    if (engine::ui::Text* t = subs.get()) t->setEnabled(false);
    for (const engine::Ref<engine::GameObject>& b : btns)
        if (engine::GameObject* go = b.get()) go->setActive(false);
    if (engine::GameObject* o = overlay.get()) o->setActive(true);
}

void GameManager::ContinueGame() {
    if (CameraShader* cs = Shader()) cs->setPause(false);
    SetPlaying(true);
    if (engine::ui::Text* t = subs.get()) t->setEnabled(true);
    if (engine::GameObject* o = overlay.get()) o->setActive(false);
    for (const engine::Ref<engine::GameObject>& b : btns)
        if (engine::GameObject* go = b.get()) go->setActive(true);
}

void GameManager::OverlayExit() {
    // This only files a request. GameController counts frames, not seconds, so the change goes on
    // while the pause keeps the time scale at 0.
    if (GameController* gc = engine::findObjectOfType<GameController>()) gc->StartLoading("Menu");
}

void GameManager::DeathGame() { SetPlaying(false); }

void GameManager::Death() { engine::Time::setTimeScale(deathTimeScale); }

void GameManager::SetTimeScale(float s) { engine::Time::setTimeScale(s); }

} // namespace Veskal
