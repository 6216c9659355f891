#pragma once
// The time-layer service of a level. This step holds the layer geometry (positions of "Present" and
// "Past"), the snap switch used when a checkpoint taken in the past is restored, the freeze before a
// scene change, the player's death slow-down, and the state the boy's rig reads (the stay timer and
// its length, the reload wait, the freeze of the forced return), and what the touch buttons call (the
// lamp switch, the jump request and the held skip button). The lamp key, the jump itself (Teleport),
// the probe of the other layer's spot, the forced return and pausing arrive with the time layers.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/Other/Timer.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class PlayerController;
class CamManager;
class InputManager;
class SoundManager;

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

    // The lamp switch (parameter "Lantern") and the refusal of a jump.
    AudioEvent lampEvent;
    AudioEvent CantTeleportBackEvent;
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
    ENGINE_FIELDS(lampEvent, CantTeleportBackEvent, teleportBackTime, teleportReloadTime, deathTimeScale)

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
    // Freeze and unfreeze the forced return; so far only the ramp turns (the time layers complete
    // them with the timers and the sound). Nothing in the present.
    void PauseFallback() {
        if (!inPresent_) lrp.IsZero = false;
    }
    void ResumeFallback() {
        if (!inPresent_) lrp.IsZero = true;
    }
    // The length of the stays that begin from now on.
    void SetFallbackTime(float t) { teleportBackTime = t; }
    // The player's death slow-down.
    void Death();
    // The lamp is switched to `state` when it differs.
    void SetLampState(bool state);
    // Plays the switch sound with "Lantern" at the state before the switch, then inverts the lamp.
    void ChangeLampState();
    // The touch lamp button: switches the lamp when it is allowed and the free boy owns it.
    void TurnLamp();
    // The touch lamp button held: a jump when the lamp is allowed, the free boy owns it, the other
    // layer's spot is free and no blend or door runs; from the present during the reload wait or while
    // jumps are blocked only the refusal sound plays.
    void TeleportLamp();
    // The jump to the other layer with the screen blend; filled by the time layers, a no-op until then.
    void Teleport(bool hard);
    PlayerController* PC() const;

private:
    // Whether the boy's twin spot in the other layer is free; true until its probe arrives.
    bool OtherSpotFree() const { return true; }
    // Lamp, jumps and their owner: allowed, and the boy is free and owns the lamp.
    bool LampUsable() const;

    bool inPresent_ = true;
    bool blockedTeleport_ = false;
};

} // namespace Veskal
