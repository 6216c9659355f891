#pragma once
// The camera rig. This step holds the door transition that level exits ask for, the cameras of the
// two time layers, and the calls the player makes at start and at death; following, zones, shakes
// and the compositor's fades arrive with the camera rig.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <functional>

namespace Veskal {

class CamManager : public engine::Component {
    ENGINE_COMPONENT(CamManager, engine::Component)

    bool isLampOn = false;
    // The objects named "Present Camera" and "Past Camera", found at creation.
    engine::Ref<engine::GameObject> PresentCam;
    engine::Ref<engine::GameObject> PastCam;

    void awake() override;

    // Door transition: `doorEnd` runs at the moment of full darkness. Without the compositor's fade
    // that moment is now.
    void MoveThrowDoor(std::function<void()> doorEnd);
    // Puts every camera on its target at once. The cameras do not follow anything yet.
    void Snap();
    // Starts the death effect of the screen. The screen has no effects yet.
    void Death();
};

} // namespace Veskal
