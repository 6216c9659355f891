#pragma once
// A capsule filling `size` around `offset`: two half circles joined along its direction.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

enum class CapsuleDirection2D : int { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
    ENGINE_COMPONENT(CapsuleCollider2D, Collider2D)

    Vector2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    ENGINE_FIELDS(size, direction)

    std::string validate() const override;
    void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const override;
    void writeShapeKey(ShapeKeyWriter& key) const override;
};

} // namespace engine::physics
