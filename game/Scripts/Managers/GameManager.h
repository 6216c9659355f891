#pragma once
// The time-layer service of a level. This step holds the layer geometry (positions of "Present" and
// "Past"), the snap switch used when a checkpoint taken in the past is restored, and the freeze
// before a scene change; the lamp, jumps and the forced return arrive with the time layers.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class PlayerController;
class CamManager;
class SoundManager;

class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager, engine::Component)

    engine::Ref<engine::GameObject> player;
    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::GameObject> past;
    engine::Ref<engine::GameObject> present;
    engine::Ref<CamManager> camManager;
    engine::Ref<SoundManager> soundManager;
    bool isMenuOn = false;
    bool canTeleport = true;
    bool isLampOn = false;
    engine::Vector3 PresentOffset;
    engine::Vector3 PastOffset;

    void awake() override;

    bool InPresent() const { return inPresent_; }
    void InPresent(bool v) { inPresent_ = v; }

    // The matching position in the other layer (pos.y >= 0 counts as the present).
    engine::Vector3 GetOtherWorldPosition(engine::Vector3 pos) const;
    // Switches the layer at once, moving the player to his twin position, without the blend.
    void SnapTeleport();
    // Freezes play before a scene change: time scale 0, pitch 0 for every sound.
    void DeathGame();
    // The screen blend of a jump is still moving.
    bool JumpedRecently() const;
    // The lamp is switched to `state` when it differs.
    void SetLampState(bool state);
    PlayerController* PC() const;

private:
    bool inPresent_ = true;
};

} // namespace Veskal
