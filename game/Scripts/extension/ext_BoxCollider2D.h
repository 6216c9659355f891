#pragma once

#include "engine/core/Math.h"

namespace engine::physics {
class BoxCollider2D;
}

namespace Veskal {

class ext_BoxCollider2D {
public:
    // Whether the point lies strictly inside the box (world position, offset and size scaled by the
    // object's world scale; rotation ignored).
    static bool checkInside(const engine::physics::BoxCollider2D& col, engine::Vector3 position);
};

} // namespace Veskal
