/*
 * Rebuilds a box collider's world rectangle from its left and bottom edges and tests a point
 * against it in x and y.
 */
#include "game/Scripts/extension/ext_BoxCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"

namespace Veskal {

bool ext_BoxCollider2D::checkInside(const engine::physics::BoxCollider2D& col, engine::Vector3 position) {
    engine::Vector3 p = col.transform().position();
    engine::Vector3 k = col.transform().lossyScale();
    // With p.x 10, offset 1, size 2 and scale 3, left is 10 + 3 - 3 = 10 and the right edge 16.
    float left = p.x + col.offset.x * k.x - 0.5f * col.size.x * k.x;
    float bottom = p.y + col.offset.y * k.y - 0.5f * col.size.y * k.y;
    return left < position.x && position.x < left + col.size.x * k.x && bottom < position.y &&
           position.y < bottom + col.size.y * k.y;
}

} // namespace Veskal
