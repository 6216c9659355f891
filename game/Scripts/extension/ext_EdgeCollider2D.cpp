/*
 * Finds the nearest point on an edge collider by projecting the position onto each segment in turn
 * and keeping the smallest squared distance.
 */
#include "game/Scripts/extension/ext_EdgeCollider2D.h"

#include "engine/core/Transform.h"
#include "engine/physics/EdgeCollider2D.h"

namespace Veskal {

using engine::Vector2;
using engine::Vector3;

Vector2 ext_EdgeCollider2D::ClosestPoint(Vector2 a, Vector2 b, Vector2 c) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A zero-length segment would divide by zero below.
    if (len2 == 0) return a;
    // From (0, 0) to (4, 0) with c at (6, 3), 24 / 16 = 1.5 clamps to 1 and gives b.
    float t = engine::math::clamp01(Vector2::dot(ab, c - a) / len2);
    return a + ab * t;
}

Vector3 ext_EdgeCollider2D::GetClosestSegmentTo(const engine::physics::EdgeCollider2D& col, Vector3 position,
                                                int& segment) {
    segment = 0;
    Vector3 objectPos = col.transform().position();
    Vector2 origin = Vector2{objectPos.x, objectPos.y} + col.offset;
    // The points are relative to origin, so the search runs in that space and the result is
    // shifted back at the end.
    Vector2 local = Vector2{position.x, position.y} - origin;
    const auto& points = col.points;
    if (points.size() < 2) return {position.x, position.y, objectPos.z};
    Vector2 best;
    float bestDist = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 p = ClosestPoint(points[i], points[i + 1], local);
        float d = (p - local).sqrMagnitude();
        // The first segment has to seed bestDist, since no distance is below its starting 0.
        if (i == 0 || d < bestDist) {
            bestDist = d;
            best = p;
            segment = static_cast<int>(i);
        }
    }
    Vector2 world = best + origin;
    return {world.x, world.y, objectPos.z};
}

Vector3 ext_EdgeCollider2D::GetClosestPointTo(const engine::physics::EdgeCollider2D& col, Vector3 position) {
    int segment = 0;
    return GetClosestSegmentTo(col, position, segment);
}

} // namespace Veskal
