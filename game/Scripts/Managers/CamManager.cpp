#include "game/Scripts/Managers/CamManager.h"

namespace Veskal {

ENGINE_REGISTER(CamManager)

void CamManager::MoveThrowDoor(std::function<void()> doorEnd) {
    if (doorEnd) doorEnd();
}

} // namespace Veskal
