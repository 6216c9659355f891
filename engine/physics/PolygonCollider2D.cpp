/*
 * Turns a list of outline points into convex pieces for the body that carries the collider.
 * validate screens the raw points, buildPieces maps them and leaves winding and splitting to
 * addPolygonPieces, and writeShapeKey exposes the raw points to change detection.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace engine::physics {

ENGINE_REGISTER(PolygonCollider2D)

std::string PolygonCollider2D::validate() const {
    if (std::string why = validateCommon(); !why.empty()) return why;
    if (points.size() < 3) return "'" + name() + "': a polygon needs at least three points";
    if (!std::all_of(points.begin(), points.end(), [](Vector2 p) { return finite(p); }))
        return "'" + name() + "': NaN or infinite point";
    // Shoelace sum, twice the signed area: the default unit square gives 4 * 0.5 = 2. Either
    // winding passes, because addPolygonPieces reverses clockwise outlines.
    float area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area == 0) return "'" + name() + "': the polygon has no area";
    return {};
}

void PolygonCollider2D::buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const {
    std::vector<Vector2> mapped;
    mapped.reserve(points.size());
    // The offset is added before the frame applies, so it is scaled and rotated too.
    for (Vector2 p : points) mapped.push_back(frame.apply(p + offset));
    addPolygonPieces(std::move(mapped), out);
}

void PolygonCollider2D::writeShapeKey(ShapeKeyWriter& key) const { key.setPoints(points); }

} // namespace engine::physics
