#pragma once
// The pieces a collider is made of, in the frame of the body that carries it (for the engine's
// physics module; game code does not need them).

#include "engine/core/Math.h"

#include <array>
#include <bit>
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

// The values that decide a collider's shape as last applied, bit for bit (so a refused NaN compares
// equal): fixed words, and the point list of polygons and edges. The check made for every collider each
// step compares the present values with them, reading no memory beyond the collider and writing none.
struct ShapeKey {
    std::array<std::uint32_t, 8> words{};
    std::vector<Vector2> points;
};

// Compares a collider's present values with its key, word by word, and notes whether any differed;
// a storing writer also writes them over the key. The check of every collider only compares, so
// resting colliders' memory stays clean; a change is stored by a second, storing pass.
class ShapeKeyWriter {
public:
    explicit ShapeKeyWriter(ShapeKey& key, bool store = false) : key_(key), store_(store) {}
    void set(std::size_t word, std::uint32_t bits) {
        differ_ |= key_.words[word] ^ bits;
        if (store_) key_.words[word] = bits;
    }
    void set(std::size_t word, float v) { set(word, std::bit_cast<std::uint32_t>(v)); }
    void set(std::size_t word, Vector2 v) {
        set(word, v.x);
        set(word + 1, v.y);
    }
    void setPoints(const std::vector<Vector2>& points);
    bool changed() const { return differ_ != 0; }

private:
    ShapeKey& key_;
    bool store_;
    std::uint32_t differ_ = 0;
};

// Splits a simple polygon into convex pieces the simulation accepts; degenerate parts are dropped.
void addPolygonPieces(std::vector<Vector2> points, std::vector<ShapePiece>& out);
// Adds the segments of a polyline, leaving out segments too short to simulate.
void addSegmentPieces(const std::vector<Vector2>& points, std::vector<ShapePiece>& out);

} // namespace engine::physics
