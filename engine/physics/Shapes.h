#pragma once
// The pieces a collider is made of, in the frame of the body that carries it (for the engine's
// physics module; game code does not need them).

#include "engine/core/Math.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::physics {

// Maps a collider's local points into a target frame: scale, then rotate, then move.
struct ShapeFrame {
    Vector2 position;
    float cos = 1;
    float sin = 0;
    Vector2 scale = Vector2::one();

    // The point in the target frame.
    Vector2 apply(Vector2 p) const {
        const Vector2 s{p.x * scale.x, p.y * scale.y};
        return {position.x + cos * s.x - sin * s.y, position.y + sin * s.x + cos * s.y};
    }
    // A direction (no scale, no move) in the target frame.
    Vector2 rotate(Vector2 d) const { return {cos * d.x - sin * d.y, sin * d.x + cos * d.y}; }
    float absScaleX() const { return std::fabs(scale.x); }
    float absScaleY() const { return std::fabs(scale.y); }
};

// A circle (one point and a radius), a convex polygon (3 to 8 points, counter-clockwise) or a segment.
struct ShapePiece {
    enum class Kind { Circle, Polygon, Segment };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;
    float radius = 0;

    bool operator==(const ShapePiece&) const = default;
};

// The values that decided a collider's applied shape. The usual shapes fit inline, so the check made
// for every collider each step reads no memory beyond the collider; longer keys (polygons) spill over.
class ShapeKey {
public:
    // Whether the key holds exactly these values, bit for bit (so a refused NaN compares equal).
    bool equals(const std::vector<float>& values) const;
    void assign(const std::vector<float>& values);
    void clear();
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t inlineCount = 8;
    std::array<std::uint32_t, inlineCount> inline_{};
    std::vector<std::uint32_t> spill_;
    std::size_t size_ = 0;
};

// Splits a simple polygon into convex pieces the simulation accepts; degenerate parts are dropped.
void addPolygonPieces(std::vector<Vector2> points, std::vector<ShapePiece>& out);
// Adds the segments of a polyline, leaving out segments too short to simulate.
void addSegmentPieces(const std::vector<Vector2>& points, std::vector<ShapePiece>& out);

} // namespace engine::physics
