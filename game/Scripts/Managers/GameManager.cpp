#include "game/Scripts/Managers/GameManager.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(GameManager)

void GameManager::awake() {
    inPresent_ = true;
    blockedTeleport_ = false;
    soundManager = engine::findObjectOfType<SoundManager>();
    player = engine::findWithTag("Player");
    if (engine::GameObject* p = player.get()) playerController = p->getComponent<PlayerController>();
    past = engine::find("Past");
    present = engine::find("Present");
    camManager = engine::findObjectOfType<CamManager>();
    inputManager = engine::findObjectOfType<InputManager>();
    if (present) PresentOffset = present->transform().position();
    if (past) PastOffset = past->transform().position();
    reloadTimer.Reset(engine::Time::time(), {});
    for (AudioEvent* e : {&lampEvent, &CantTeleportBackEvent}) {
        e->setOwner(*this);
        e->Init();
    }
}

engine::Vector3 GameManager::GetLocalPosition(engine::Vector3 pos) const {
    return pos.y >= 0 ? pos - PresentOffset : pos - PastOffset;
}

engine::Vector3 GameManager::GetOtherWorldPosition(engine::Vector3 pos) const {
    if (pos.y >= 0) return pos - PresentOffset + PastOffset;
    return pos + PresentOffset - PastOffset;
}

void GameManager::SnapTeleport() {
    SetLampState(false);
    inPresent_ = !inPresent_;
    if (PlayerController* pc = playerController.get()) pc->SetPosition(GetOtherWorldPosition(pc->Position()));
}

void GameManager::DeathGame() {
    engine::Time::setTimeScale(0);
    if (SoundManager* sm = soundManager.get()) sm->SetPitchForAll(0);
    isMenuOn = true;
}

PlayerController* GameManager::PC() const { return playerController.get(); }

bool GameManager::JumpedRecently() const {
    const CameraShader* cs = engine::findObjectOfType<CameraShader>();
    return cs && cs->IsJumping();
}

bool GameManager::IsMovingThroughDoor() const {
    const CameraShader* cs = engine::findObjectOfType<CameraShader>();
    return cs && cs->IsMovingThroughDoor();
}

void GameManager::AllowTeleport() {
    canTeleport = true;
    reloadTimer.Reset(0, {});
}

void GameManager::Death() { engine::Time::setTimeScale(deathTimeScale); }

void GameManager::SetLampState(bool state) {
    if (state == isLampOn) return;
    isLampOn = state;
    if (CamManager* cm = camManager.get()) cm->isLampOn = state;
}

void GameManager::ChangeLampState() {
    lampEvent.SetParameter("Lantern", isLampOn ? 1.0f : 0.0f);
    lampEvent.Play();
    SetLampState(!isLampOn);
}

bool GameManager::LampUsable() const {
    const PlayerController* pc = playerController.get();
    return lampallowed && pc && pc->HasFreeWill() && pc->lampAvailable;
}

void GameManager::TurnLamp() {
    if (LampUsable()) ChangeLampState();
}

void GameManager::TeleportLamp() {
    if (!LampUsable() || !OtherSpotFree() || JumpedRecently() || IsMovingThroughDoor()) return;
    const bool inPast = !inPresent_;
    if ((canTeleport && !blockedTeleport_) || inPast)
        Teleport(false);
    else if (!CantTeleportBackEvent.IsPlaying())
        CantTeleportBackEvent.Play();
}

void GameManager::Teleport(bool) {}

} // namespace Veskal
