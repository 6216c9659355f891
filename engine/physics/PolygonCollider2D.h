#pragma once
// A closed polygon through `points` (moved by `offset`); concave outlines are split into convex parts.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class PolygonCollider2D : public Collider2D {
    ENGINE_COMPONENT(PolygonCollider2D, Collider2D)

    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    ENGINE_FIELDS(points)

    std::string validate() const override;
    void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const override;
    void writeShapeKey(ShapeKeyWriter& key) const override;
};

} // namespace engine::physics
