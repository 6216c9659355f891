#pragma once
// The time-layer service of a level. This step holds the layer geometry (positions of "Present" and
// "Past"), the snap switch used when a checkpoint taken in the past is restored, the freeze before a
// scene change, the player's death slow-down, and the state the boy's rig reads (the stay timer and
// its length, the reload wait, the freeze of the forced return); the lamp key, jumps, the forced
// return itself and pausing arrive with the time layers.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/Other/Timer.h"

namespace Veskal {

class PlayerController;
class CamManager;
class InputManager;
class SoundManager;

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

    float teleportBackTime = 19;
    float teleportReloadTime = 15;
    float deathTimeScale = 0.7f;
    // The freeze ramp of the forced return: 0 running, 1 frozen.
    Lerper lrp{0, 2};
    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::GameObject> past;
    engine::Ref<engine::GameObject> present;
    engine::Ref<CamManager> camManager;
    engine::Ref<InputManager> inputManager;
    engine::Ref<SoundManager> soundManager;
    bool isMenuOn = false;
    bool canTeleport = true;
    bool isLampOn = false;
    bool lampallowed = true;
    // The stay in the past and the wait after a return before the next jump.
    Timer teleportBackTimer;
    Timer reloadTimer;
    // Held by the touch skip button; the dialogue skip reads it.
    bool pressedSkipButton = false;
    engine::Vector3 PresentOffset;
    engine::Vector3 PastOffset;
    ENGINE_FIELDS(teleportBackTime, teleportReloadTime, deathTimeScale)

    void awake() override;

    bool InPresent() const { return inPresent_; }
    void InPresent(bool v) { inPresent_ = v; }
    // Jumps from the present are refused (set by dialogues while they play).
    bool BlockedTeleport() const { return blockedTeleport_; }
    void BlockedTeleport(bool v) { blockedTeleport_ = v; }

    // The position within its layer: pos minus the offset of the layer it lies in.
    engine::Vector3 GetLocalPosition(engine::Vector3 pos) const;
    // The matching position in the other layer (pos.y >= 0 counts as the present).
    engine::Vector3 GetOtherWorldPosition(engine::Vector3 pos) const;
    // Switches the layer at once, moving the player to his twin position, without the blend.
    void SnapTeleport();
    // Freezes play before a scene change: time scale 0, pitch 0 for every sound.
    void DeathGame();
    // The screen blend of a jump is still moving.
    bool JumpedRecently() const;
    // A door transition is under way.
    bool IsMovingThroughDoor() const;
    bool canTeleportNow() const { return canTeleport; }
    // The reload wait is over at once.
    void AllowTeleport();
    // The forced return is frozen (the freeze ramp heads to 1).
    bool FallbackPaused() const { return !lrp.IsZero; }
    // The length of the stays that begin from now on.
    void SetFallbackTime(float t) { teleportBackTime = t; }
    // The player's death slow-down.
    void Death();
    // The lamp is switched to `state` when it differs.
    void SetLampState(bool state);
    PlayerController* PC() const;

private:
    bool inPresent_ = true;
    bool blockedTeleport_ = false;
};

} // namespace Veskal
