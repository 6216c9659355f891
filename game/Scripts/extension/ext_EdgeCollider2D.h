#pragma once
// Nearest points on an edge collider's polyline (positions in world units, x and y).

#include "engine/core/Math.h"

namespace engine::physics {
class EdgeCollider2D;
}

namespace Veskal {

class ext_EdgeCollider2D {
public:
    // The point of segment a-b nearest to c; a when a and b coincide.
    static engine::Vector2 ClosestPoint(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    // The nearest point of the collider's polyline to `position` (ties keep the earlier segment), with
    // the object's z; `segment` receives the segment index. The collider's rotation and scale are ignored.
    static engine::Vector3 GetClosestSegmentTo(const engine::physics::EdgeCollider2D& col,
                                               engine::Vector3 position, int& segment);
    static engine::Vector3 GetClosestPointTo(const engine::physics::EdgeCollider2D& col,
                                             engine::Vector3 position);
};

} // namespace Veskal
