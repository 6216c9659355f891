#pragma once
// A camera zone: a rectangle of the level inside which the camera rig keeps its view, with the zoom
// it uses there and the name of the place, which the rig hands to PlayerCoords.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class CamManager;
class PlayerCoords;

class CamBound : public engine::Component {
    ENGINE_COMPONENT(CamBound, engine::Component)

    // The camera's y (x) stays on the middle line of the zone.
    bool freezeY = false;
    bool freezeX = false;
    // The rectangle is the object's box collider; otherwise the union of its sprites.
    bool inheritColliderBounds = false;
    std::string location;
    // The zoom follows the zone's height instead of `size`.
    bool inheritSize = false;
    float size = 5;
    float left = 0, right = 0, top = 0, bottom = 0;
    // Where the camera centre may go so that the view stays inside the zone.
    float leftCam = 0, rightCam = 0, topCam = 0, bottomCam = 0;
    engine::Ref<CamManager> camManager;
    engine::Ref<PlayerCoords> playerCoords;
    bool boundSet = false;
    ENGINE_FIELDS(freezeY, freezeX, inheritColliderBounds, location, inheritSize, size)

    void start() override;

    float getSize() const;
    void setSize(float _size) { size = _size; }
    const std::string& Location() const { return location; }
    // Inclusive on all four edges.
    bool HasInside(engine::Vector3 vec) const;
    // The point moved onto the zone's polyline (when it has one) and then into the camera limits.
    engine::Vector3 Clamp(engine::Vector3 vec);
    // The camera limits for the rig's current view size; left unset without a rig.
    void SetCameraBounds();
    // Takes the rectangle from the collider or the sprites.
    void SetPlayerBounds();
};

} // namespace Veskal
