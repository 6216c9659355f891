/*
 * Turns a capsule into at most two circles and a rectangle between them. The scale is applied to
 * the size first and the frame only rotates the axes afterwards, so the ends stay round. Size and
 * direction both go into the shape key, as either one changes the pieces.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace engine::physics {

ENGINE_REGISTER(CapsuleCollider2D)

std::string CapsuleCollider2D::validate() const {
    if (std::string why = validateCommon(); !why.empty()) return why;
    if (!finite(size) || size.x <= 0 || size.y <= 0) return "'" + name() + "': the size must be positive";
    // An int-based enum can hold any int, and buildPieces would treat every value other than
    // Vertical as horizontal.
    if (direction != CapsuleDirection2D::Vertical && direction != CapsuleDirection2D::Horizontal)
        return "'" + name() + "': unknown direction " + std::to_string(static_cast<int>(direction));
    return {};
}

void CapsuleCollider2D::buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const {
    // Built in scaled units around the centre, then turned: a capsule stays round under any scale.
    const bool vertical = direction == CapsuleDirection2D::Vertical;
    const float w = size.x * frame.absScaleX(), h = size.y * frame.absScaleY();
    const float across = vertical ? w : h, along = vertical ? h : w;
    const float r = across * 0.5f;
    // Half the distance between the circle centres: a vertical 1 by 3 capsule has r = 0.5 and half
    // = 1, so its full length is 2 * (1 + 0.5) = 3.
    const float half = std::max(0.0f, along * 0.5f - r);
    if (r <= 0) return;
    const Vector2 c = frame.apply(offset);
    const Vector2 axis = frame.rotate(vertical ? Vector2{0, 1} : Vector2{1, 0});
    // The horizontal side points down so that the corners below run counter-clockwise for both
    // directions.
    const Vector2 side = frame.rotate(vertical ? Vector2{1, 0} : Vector2{0, -1});
    // A capsule no longer than it is wide has no straight part: vertical 2 by 1 gives r = 1, half
    // = 0 and a single circle of radius 1.
    if (half <= 0) {
        out.push_back({ShapePiece::Kind::Circle, {c}, std::max(r, along * 0.5f)});
        return;
    }
    out.push_back({ShapePiece::Kind::Circle, {c + axis * half}, r});
    out.push_back({ShapePiece::Kind::Circle, {c - axis * half}, r});
    addPolygonPieces({c - axis * half - side * r, c - axis * half + side * r, c + axis * half + side * r,
                      c + axis * half - side * r},
                     out);
}

void CapsuleCollider2D::writeShapeKey(ShapeKeyWriter& key) const {
    key.set(firstShapeWord, size);
    // A Vector2 takes two words of the key, so size fills words 5 and 6 and direction goes into
    // word 7.
    key.set(firstShapeWord + 2, static_cast<std::uint32_t>(direction));
}

} // namespace engine::physics
