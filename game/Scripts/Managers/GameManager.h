#pragma once
// The time-layer service of a level: which layer is shown, the position conversions between the
// present (above y = 0, laid out from "Present") and the past (below, from "Past"), the lamp, the time
// jumps with the compositor's blend and their sounds, the timed stay in the past with its forced return
// (which scripts may freeze and resume), the reload wait after a return, pause and continue with the
// overlay, and the freeze before a scene change. Its probe of the other layer's spot is the
// CollisionChecker.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Managers/TPcallback.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/Other/Timer.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <functional>
#include <vector>

namespace engine::ui {
class Text;
}

namespace Veskal {

class PlayerController;
class CamManager;
class CameraShader;
class CollisionChecker;
class InputManager;
class SoundManager;

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

    // The jump sound (parameter "CUTSCENE", a cue), the return, the lamp switch (parameter
    // "Lantern"), the refusal of a jump and a one-shot jump sound for scripts.
    AudioEvent teleportEvent;
    AudioEvent teleportBackEvent;
    AudioEvent lampEvent;
    AudioEvent CantTeleportBackEvent;
    AudioEvent jump_oneshot;
    // Seconds: the stay in the past, the wait after a return, and the jump sound's cue comes
    // teleportBackTime - teleportSoundTime after a jump.
    float teleportBackTime = 19;
    float teleportReloadTime = 15;
    float teleportSoundTime = 17;
    float deathTimeScale = 0.7f;
    // The pause panel, the subtitle text and the touch buttons hidden during a pause.
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::ui::Text> subs;
    std::vector<engine::Ref<engine::GameObject>> btns;
    // Held by the touch skip button, read by the dialogue skip.
    bool pressedSkipButton = false;
    // The freeze ramp of the forced return: 0 running, 1 frozen.
    Lerper lrp{0, 2};
    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerController> playerController;
    engine::Ref<CollisionChecker> collisionChecker;
    engine::Ref<engine::GameObject> past;
    engine::Ref<engine::GameObject> present;
    engine::Ref<CamManager> camManager;
    engine::Ref<InputManager> inputManager;
    engine::Ref<SoundManager> soundManager;
    // The pause overlay is open, or play is frozen.
    bool isMenuOn = false;
    // The reload wait has passed.
    bool canTeleport = true;
    bool isLampOn = false;
    // Lamp and jumps allowed; cleared inside no-lamp zones.
    bool lampallowed = true;
    // The stay in the past, the wait after a return, and the cue of the jump sound.
    Timer teleportBackTimer;
    Timer reloadTimer;
    Timer soundResumeTimer;
    // The layer ramp of the global audio parameter: 0 present, 1 past.
    Lerper paramLerp{0, 2.5f};
    // The freeze or unfreeze of the forced return has been applied.
    bool didcrap = false;
    engine::Vector3 PresentOffset;
    engine::Vector3 PastOffset;
    // Raised when a jump's blend moves the player and when a stay in the past runs out.
    TPcallback onTPBack;
    ENGINE_FIELDS(teleportEvent, teleportBackEvent, lampEvent, CantTeleportBackEvent, jump_oneshot,
                  teleportBackTime, teleportReloadTime, teleportSoundTime, deathTimeScale, overlay, subs,
                  btns)

    void awake() override;
    // The ten steps of the frame, in order (see the source).
    void update() override;

    bool InPresent() const { return inPresent_; }
    void InPresent(bool v) { inPresent_ = v; }
    // Jumps from the present are refused (set by dialogues).
    bool BlockedTeleport() const { return blockedTeleport_; }
    void BlockedTeleport(bool v) { blockedTeleport_ = v; }
    PlayerController* PC() const;
    InputManager* input() const;

    // The matching position in the other layer (pos.y >= 0 counts as the present); every component
    // is shifted.
    engine::Vector3 GetOtherWorldPosition(engine::Vector3 pos) const;
    void ChangeToOtherWorldPosition(engine::Vector3& pos) const { pos = GetOtherWorldPosition(pos); }
    // pos when it lies in the layer `presentTime` names, else its twin.
    engine::Vector3 ChangeWorldPosition(engine::Vector3 pos, bool presentTime) const;
    // The position within its layer: pos minus the offset of the layer it lies in.
    engine::Vector3 GetLocalPosition(engine::Vector3 pos) const;
    engine::Vector3 LocalPlayerPosition() const;
    // A position inside a layer made global in the present (`presentTime`) or the past.
    engine::Vector3 GetGlobalPosition(engine::Vector3 pos, bool presentTime) const;
    engine::Vector3 GetGlobalPosition(engine::Vector3 pos) const {
        return GetGlobalPosition(pos, inPresent_);
    }

    // The jump to the other layer with the compositor's blend; `hard` (the forced return) keeps the
    // jump sound and plays no return sound.
    void Teleport(bool hard);
    // The same switch at once, without the blend and without onTPBack: a checkpoint taken in the past
    // resumes 2.8 s into the stay and into the jump sound.
    void SnapTeleport();
    // After a script moved the player between layers itself: the state follows his position.
    void PlsDontTeleport();
    // The layer flag disagrees with the player's position (y > 0 is the present).
    bool isTeleporting() const;
    // The screen blend of a jump is still moving.
    bool JumpedRecently() const;
    // A door transition is under way.
    bool IsMovingThroughDoor() const;
    bool canTeleportNow() const { return canTeleport; }
    // The reload wait is over at once.
    void AllowTeleport();
    // Freeze and unfreeze the forced return; nothing in the present. Under 2 s left on the stay the
    // change applies at once, otherwise when the 2 s freeze ramp completes.
    void PauseFallback();
    void ResumeFallback();
    // The forced return is frozen (the freeze ramp heads to 1).
    bool FallbackPaused() const { return !lrp.IsZero; }
    // The length of the stays that begin from now on.
    void SetFallbackTime(float t) { teleportBackTime = t; }
    // Points the audio layer ramp at the current layer.
    void TeleportParameter() { paramLerp.IsZero = inPresent_; }
    void PlayTeleportSound() { teleportEvent.Play(); }
    void PlayTeleportOneshot() { jump_oneshot.Play(); }
    void PlayReturnSound() { teleportBackEvent.Play(); }

    // The lamp is switched (with its sound) to `state` when it differs.
    void SetLampState(bool state);
    // Plays the switch sound with "Lantern" at the state before the switch, then inverts the lamp.
    void ChangeLampState();
    bool IsLampOn() const { return isLampOn; }
    // Sets the lamp and the camera rig's flag without a sound.
    void IsLampOn(bool on);
    // The touch lamp button: switches the lamp when it is allowed and the free boy owns it.
    void TurnLamp();
    // The touch lamp button held: the jump request (see JumpRequest in the source).
    void TeleportLamp();

    // The overlay opens: time, sounds and the compositor stop, the cursor shows, subtitles and touch
    // buttons hide.
    void PauseGame();
    // The overlay closes and everything PauseGame stopped runs again; every object of btns is activated,
    // including buttons a mini-game or a dialogue had hidden.
    void ContinueGame();
    // The overlay's exit button: back to the menu.
    void OverlayExit();
    // Freezes play before a scene change: time scale 0, pitch 0 for every sound.
    void DeathGame();
    // The player's death slow-down.
    void Death();
    void SetTimeScale(float s);

private:
    // Lamp, jumps and their owner: allowed, and the boy is free and owns the lamp.
    bool LampUsable() const;
    // The other layer's spot is free; free without a probe.
    bool OtherSpotFree() const;
    // A jump request of the lamp key or button: jumps back from the past always, from the present
    // only after the reload wait and while not blocked, else only the refusal sound.
    void JumpRequest();
    // Time scale and the pitch of every sound.
    void SetPlaying(bool playing);
    // Points paramLerp away from the layer being left.
    void LeaveLayer();
    // The freeze (true) or unfreeze of the forced return applied: the jump sound and both stay timers.
    void ApplyFallback(bool frozen);
    void SetCutscene(float value);
    // The compositor, found by type on first need (it lives with the level's cameras).
    CameraShader* Shader() const;
    // The compositor's jump blend; without a compositor the action runs at once.
    void Blend(std::function<void()> end);
    bool PlayerInPresent() const;

    bool inPresent_ = true;
    bool blockedTeleport_ = false;
    mutable engine::Ref<CameraShader> shader_;
};

} // namespace Veskal
