#pragma once
// A rectangle of `size` centred on `offset` in the object's space.

#include "engine/physics/Collider2D.h"

namespace engine::physics {

class BoxCollider2D : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D, Collider2D)

    Vector2 size = Vector2::one();
    ENGINE_FIELDS(size)

    std::string validate() const override;
    void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const override;
    void writeShapeKey(ShapeKeyWriter& key) const override;
};

} // namespace engine::physics
