#pragma once
// The screen compositor on the "Present Camera" object. This step holds its interface, which the
// camera rig drives; the render textures, the compositing material and the effects themselves
// arrive with the compositor, and until then every request takes effect at once.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Animation/Direction.h"

#include <functional>

namespace Veskal {

class CameraShader : public engine::Component {
    ENGINE_COMPONENT(CameraShader, engine::Component)

    float Angle = 0;
    bool isDead = false;
    bool isPaused = false;

    void IsLampOn(bool on);
    void MaskShift(engine::Vector2 shift);
    void AnomalyShift(engine::Vector2 shift);
    void Anomaly(float radius);
    void Dir(Direction dir);
    void Death();
    // The present/past blend toward the other layer; the action runs when it passes its midpoint.
    void Teleport(std::function<void()> teleportEnd);
    void TeleportSnap(std::function<void()> teleportEnd);
    void PlsDontTeleport(bool present);
    // The door fade; the action runs at full darkness.
    void MoveThrowDoor(std::function<void()> doorEnd);
    bool IsMovingThroughDoor() const;
    bool IsJumping() const;
    void setPause(bool paused) { isPaused = paused; }
};

} // namespace Veskal
