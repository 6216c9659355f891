#pragma once
// A scenery plane that moves with a layer's camera to look nearer or farther: depth 10 stays put in
// the world, greater depths trail the camera, smaller ones move against it, and depth 0 stays put.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class CamManager;

class Parallaxer : public engine::Component {
    ENGINE_COMPONENT(Parallaxer, engine::Component)

    bool FreezeX = false;
    bool FreezeY = true;
    float Depth = 1;
    // Follow the past camera instead of the present one.
    bool Past = false;
    // Reference point; none: the plane's own starting place.
    engine::Ref<engine::Transform> Base;
    engine::Vector3 StartPos;
    engine::Vector3 BasePos;
    engine::Ref<CamManager> camManager;
    engine::Ref<engine::Transform> cam;
    ENGINE_FIELDS(FreezeX, FreezeY, Depth, Past, Base)

    // After the camera rig has placed the cameras for this frame.
    void lateUpdate() override;
};

} // namespace Veskal
