#pragma once
// A circle of `radius` around `offset`; a non-uniform scale takes the larger axis.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class CircleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D, Collider2D)

    float radius = 0.5f;
    ENGINE_FIELDS(radius)

    std::string validate() const override;
    void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const override;
    void writeShapeKey(ShapeKeyWriter& key) const override;
};

} // namespace engine::physics
