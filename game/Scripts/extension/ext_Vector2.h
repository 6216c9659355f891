#pragma once

#include "engine/core/Math.h"

namespace Veskal {

class ext_Vector2 {
public:
    // (x, y, 0) of a 2D vector.
    static engine::Vector3 toVector3(engine::Vector2 v) { return {v.x, v.y, 0}; }
};

} // namespace Veskal
