#pragma once
// The camera rig. This step holds the door transition that level exits ask for; following, zones,
// shakes and the compositor's fade arrive with the camera rig.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <functional>

namespace Veskal {

class CamManager : public engine::Component {
    ENGINE_COMPONENT(CamManager, engine::Component)

    bool isLampOn = false;

    // Door transition: `doorEnd` runs at the moment of full darkness. Without the compositor's fade
    // that moment is now.
    void MoveThrowDoor(std::function<void()> doorEnd);
};

} // namespace Veskal
