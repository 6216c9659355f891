/*
 * Supplies a rectangle to the collider base: size is checked, its four corners are mapped through
 * the frame into pieces, and size goes into the shape key so that a change to it is noticed.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsImpl.h"

namespace engine::physics {

ENGINE_REGISTER(BoxCollider2D)

std::string BoxCollider2D::validate() const {
    if (std::string why = validateCommon(); !why.empty()) return why;
    // NaN would slip past both <= 0 tests, so finite() has to come first.
    if (!finite(size) || size.x <= 0 || size.y <= 0) return "'" + name() + "': the size must be positive";
    return {};
}

void BoxCollider2D::buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const {
    // The corners lie half a size from offset: size (4, 2) puts them at offset plus or minus (2,
    // 1), counter-clockwise before the frame is applied.
    const Vector2 h = size * 0.5f;
    addPolygonPieces({frame.apply(offset + Vector2{-h.x, -h.y}), frame.apply(offset + Vector2{h.x, -h.y}),
                      frame.apply(offset + Vector2{h.x, h.y}), frame.apply(offset + Vector2{-h.x, h.y})},
                     out);
}

void BoxCollider2D::writeShapeKey(ShapeKeyWriter& key) const { key.set(firstShapeWord, size); }

} // namespace engine::physics
