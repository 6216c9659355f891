/*
 * Cuts outlines and polylines into pieces that Box2D can take, and compares point lists for change
 * detection. addPolygonPieces removes near-duplicate points, makes the outline counter-clockwise,
 * then emits it whole if it is convex and small enough, or clips triangles off it. The helper
 * tests rely on that winding. Results are appended to the output, so pieces already there stay.
 */
#include "engine/physics/Shapes.h"

#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine::physics {
namespace {

// Pieces smaller than this cannot be simulated (Box2D welds closer points).
constexpr float minLength = 2.0f * b2_linearSlop;

// Twice the signed area of triangle o, a, b, positive when b lies left of the line from o to a:
// (0,0), (1,0), (0,1) gives 1.
float cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Wants a strict left turn at each corner, so a point in the middle of a straight edge sends the
// outline to ear clipping.
bool isConvex(const std::vector<Vector2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0) return false;
    return true;
}

// The signed area also rejects clockwise input, so callers fix the winding first.
bool usable(const std::vector<Vector2>& p) {
    if (p.size() < 3 || signedArea(p) <= minLength * minLength) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if ((p[(i + 1) % p.size()] - p[i]).sqrMagnitude() <= minLength * minLength) return false;
    return true;
}

// Points on the border count as inside; the triangle must be counter-clockwise.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

} // namespace

void addPolygonPieces(std::vector<Vector2> points, std::vector<ShapePiece>& out) {
    // Drop repeated points, which a closing point or a typo in data produces.
    std::vector<Vector2> p;
    // Compares with the last point kept, not the last one read, so a run of close points collapses
    // into its first. The loop after it does the same across the closing edge.
    for (Vector2 v : points)
        if (p.empty() || (v - p.back()).sqrMagnitude() > minLength * minLength) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() <= minLength * minLength) p.pop_back();
    if (p.size() < 3) return;
    // Clockwise input, or a frame that mirrors one axis, arrives here with a negative area.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (p.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && isConvex(p)) {
        if (usable(p)) out.push_back({ShapePiece::Kind::Polygon, p, 0});
        return;
    }
    // Ear clipping: a simple outline of n points becomes n - 2 triangles.
    std::size_t guard = p.size() * p.size();
    // Each round removes one point and stops at three, which the last line emits: a concave
    // pentagon gives two ears and a final triangle.
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size() && !clipped; ++i) {
            const std::size_t ip = (i + p.size() - 1) % p.size(), in = (i + 1) % p.size();
            const Vector2 a = p[ip], b = p[i], c = p[in];
            // A reflex or straight corner cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            // Another outline point in the triangle means that cutting here would cover area
            // outside the polygon or cross its border.
            for (std::size_t k = 0; k < p.size() && empty; ++k)
                if (k != ip && k != i && k != in && insideTriangle(p[k], a, b, c)) empty = false;
            if (!empty) continue;
            std::vector<Vector2> tri{a, b, c};
            // A sliver is not emitted, but its corner is still removed below so that clipping can
            // go on.
            if (usable(tri)) out.push_back({ShapePiece::Kind::Polygon, tri, 0});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break; // not a simple outline: keep what was found
    }
    if (p.size() == 3 && usable(p)) out.push_back({ShapePiece::Kind::Polygon, p, 0});
}

void addSegmentPieces(const std::vector<Vector2>& points, std::vector<ShapePiece>& out) {
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if ((points[i + 1] - points[i]).sqrMagnitude() > minLength * minLength)
            out.push_back({ShapePiece::Kind::Segment, {points[i], points[i + 1]}, 0});
}

// Compares raw bits, so an unchanged NaN counts as equal while 0.0 and -0.0 differ. Empty lists
// skip memcmp, since their data() may be null.
void ShapeKeyWriter::setPoints(const std::vector<Vector2>& points) {
    const bool same = points.size() == key_.points.size() &&
                      (points.empty() ||
                       std::memcmp(points.data(), key_.points.data(), points.size() * sizeof(Vector2)) == 0);
    if (same) return;
    differ_ = 1;
    if (store_) key_.points.assign(points.begin(), points.end());
}

} // namespace engine::physics
