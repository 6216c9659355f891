#include "game/Scripts/Camera/CameraShader.h"

namespace Veskal {

ENGINE_REGISTER(CameraShader)

void CameraShader::IsLampOn(bool) {}

void CameraShader::MaskShift(engine::Vector2) {}

void CameraShader::AnomalyShift(engine::Vector2) {}

void CameraShader::Anomaly(float) {}

void CameraShader::Dir(Direction) {}

void CameraShader::Death() { isDead = true; }

void CameraShader::Teleport(std::function<void()> teleportEnd) {
    if (teleportEnd) teleportEnd();
}

void CameraShader::TeleportSnap(std::function<void()> teleportEnd) {
    if (teleportEnd) teleportEnd();
}

void CameraShader::PlsDontTeleport(bool) {}

void CameraShader::MoveThrowDoor(std::function<void()> doorEnd) {
    if (doorEnd) doorEnd();
}

bool CameraShader::IsMovingThroughDoor() const { return false; }

bool CameraShader::IsJumping() const { return false; }

} // namespace Veskal
