/*
 * Describes a circle to the collider base as one round piece, and puts the radius into the shape
 * key so that a change to it is noticed.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace engine::physics {

ENGINE_REGISTER(CircleCollider2D)

std::string CircleCollider2D::validate() const {
    if (std::string why = validateCommon(); !why.empty()) return why;
    if (!std::isfinite(radius) || radius <= 0) return "'" + name() + "': the radius must be positive";
    return {};
}

void CircleCollider2D::buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const {
    // Under a scale of (2, 3) a radius of 0.5 becomes 0.5 * 3 = 1.5; with both scales zero no
    // piece is added.
    const float r = radius * std::max(frame.absScaleX(), frame.absScaleY());
    if (r > 0) out.push_back({ShapePiece::Kind::Circle, {frame.apply(offset)}, r});
}

void CircleCollider2D::writeShapeKey(ShapeKeyWriter& key) const { key.set(firstShapeWord, radius); }

} // namespace engine::physics
