#include "game/Scripts/Managers/CamManager.h"

#include "engine/core/Objects.h"

namespace Veskal {

ENGINE_REGISTER(CamManager)

void CamManager::awake() {
    PresentCam = engine::find("Present Camera");
    PastCam = engine::find("Past Camera");
}

void CamManager::MoveThrowDoor(std::function<void()> doorEnd) {
    if (doorEnd) doorEnd();
}

void CamManager::Snap() {}

void CamManager::Death() {}

} // namespace Veskal
