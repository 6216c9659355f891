#pragma once
// An open polyline through `points` (moved by `offset`); it has no inside.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class EdgeCollider2D : public Collider2D {
    ENGINE_COMPONENT(EdgeCollider2D, Collider2D)

    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
    ENGINE_FIELDS(points)

    std::string validate() const override;
    void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const override;
    void writeShapeKey(ShapeKeyWriter& key) const override;
};

} // namespace engine::physics
