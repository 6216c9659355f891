#pragma once

#include "engine/core/Math.h"

namespace Veskal {

class ext_Vector3 {
public:
    // (x, y) of a 3D vector.
    static engine::Vector2 toVector2(engine::Vector3 v) { return {v.x, v.y}; }
};

} // namespace Veskal
