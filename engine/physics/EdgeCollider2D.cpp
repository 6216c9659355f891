/*
 * Checks an open polyline and turns its points into segment pieces. The offset is added before the
 * frame is applied, so the frame maps it together with the points.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace engine::physics {

ENGINE_REGISTER(EdgeCollider2D)

std::string EdgeCollider2D::validate() const {
    if (std::string why = validateCommon(); !why.empty()) return why;
    // Two points give one segment, the least an edge can consist of.
    if (points.size() < 2) return "'" + name() + "': an edge needs at least two points";
    if (!std::all_of(points.begin(), points.end(), [](Vector2 p) { return finite(p); }))
        return "'" + name() + "': NaN or infinite point";
    return {};
}

void EdgeCollider2D::buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const {
    std::vector<Vector2> mapped;
    mapped.reserve(points.size());
    for (Vector2 p : points) mapped.push_back(frame.apply(p + offset));
    addSegmentPieces(mapped, out);
}

void EdgeCollider2D::writeShapeKey(ShapeKeyWriter& key) const { key.setPoints(points); }

} // namespace engine::physics
