/*
 * Registers colliders with the physics system and answers geometric and touch queries about them.
 * Bounds, overlapPoint and closestPoint rebuild the world-space pieces from the present fields on
 * each call, so they do not need the collider to be registered. The touch queries instead search
 * the pairs kept by the system and are false without one. Derived types supply the pieces and
 * their own checks.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

ENGINE_REGISTER(Collider2D)

namespace {

// The point of the segment a-b nearest to p.
Vector2 nearestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // The projection is clamped to the segment's ends: p (3, 4) on (0, 0)-(10, 0) gives t = 30 /
    // 100 = 0.3 and the point (3, 0). A segment of zero length yields a.
    const float t = len2 > 0 ? math::clamp01(Vector2::dot(p - a, ab) / len2) : 0;
    return a + ab * t;
}

bool insidePiece(const ShapePiece& piece, Vector2 p) {
    switch (piece.kind) {
    case ShapePiece::Kind::Circle: return (p - piece.points[0]).sqrMagnitude() <= piece.radius * piece.radius;
    case ShapePiece::Kind::Polygon:
        for (std::size_t i = 0; i < piece.points.size(); ++i) {
            const Vector2 a = piece.points[i], b = piece.points[(i + 1) % piece.points.size()];
            // A negative cross product puts p to the right of the edge, which means outside only
            // while the points run counter-clockwise. For the edge (0, 0)-(1, 0) and p (0.5, -1)
            // it is -1. A point exactly on an edge gives 0 and counts as inside.
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
        }
        return true;
    case ShapePiece::Kind::Segment: return false;
    }
    return false;
}

// Finds the nearest point on the outline, even for a p inside the piece; closestPoint therefore
// tests insidePiece first.
Vector2 nearestOnPiece(const ShapePiece& piece, Vector2 p) {
    if (piece.kind == ShapePiece::Kind::Circle) {
        const Vector2 d = p - piece.points[0];
        const float len = d.magnitude();
        // Scales the vector from the centre to the length of the radius: radius 2 and d (6, 8)
        // give (1.2, 1.6). At the exact centre there is no direction, so the rightmost point is
        // taken instead of dividing by zero.
        return len > 0 ? piece.points[0] + d * (piece.radius / len)
                       : piece.points[0] + Vector2{piece.radius, 0};
    }
    Vector2 best = piece.points[0];
    float bestD = std::numeric_limits<float>::infinity();
    const std::size_t n = piece.points.size();
    // A polygon's last point joins back to its first, while a segment has just the one edge.
    const std::size_t edges = piece.kind == ShapePiece::Kind::Segment ? 1 : n;
    for (std::size_t i = 0; i < edges; ++i) {
        const Vector2 q = nearestOnSegment(p, piece.points[i], piece.points[(i + 1) % n]);
        if (const float d = (q - p).sqrMagnitude(); d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

std::vector<ShapePiece> worldPieces(const Collider2D& c) {
    std::vector<ShapePiece> pieces;
    // Fields that fail validate() yield no pieces, so the queries see a collider without a shape.
    if (c.validate().empty()) c.buildPieces(worldFrameOf(c), pieces);
    return pieces;
}

PhysicsSystem::Impl* physicsImpl() {
    PhysicsSystem* s = PhysicsSystem::find();
    return s ? &s->impl() : nullptr;
}

} // namespace

Collider2D::~Collider2D() {
    // The system can be gone before the collider is, so its absence is tolerated here.
    if (registered_)
        if (auto* impl = physicsImpl()) impl->removeCollider(*this, false);
}

void Collider2D::onEnable() {
    if (auto* impl = physicsImpl()) impl->addCollider(*this);
}

void Collider2D::onDisable() {
    if (auto* impl = physicsImpl()) impl->removeCollider(*this);
}

Body2D* Collider2D::attachedBody() const {
    if (registered_)
        if (auto* impl = physicsImpl()) impl->prepareQuery();
    // registered_ is read again after prepareQuery, so the answer rests on the state that call
    // leaves. An unregistered collider has its body searched for on the spot.
    return registered_ ? attached_ : PhysicsSystem::Impl::nearestBody(*this);
}

Bounds2D Collider2D::bounds() const {
    const Vector3 p = transform().position();
    Bounds2D b{{p.x, p.y}, {p.x, p.y}};
    // The first piece replaces the starting box instead of growing it. Otherwise a circle of
    // radius 1 at (5, 5) on an object at the origin would give a box from (0, 0) rather than from
    // (4, 4) to (6, 6).
    bool first = true;
    auto grow = [&](Vector2 lo, Vector2 hi) {
        if (first) {
            b = {lo, hi};
            first = false;
            return;
        }
        b.min = {std::min(b.min.x, lo.x), std::min(b.min.y, lo.y)};
        b.max = {std::max(b.max.x, hi.x), std::max(b.max.y, hi.y)};
    };
    for (const ShapePiece& piece : worldPieces(*this)) {
        if (piece.kind == ShapePiece::Kind::Circle) {
            const Vector2 r{piece.radius, piece.radius};
            grow(piece.points[0] - r, piece.points[0] + r);
        } else {
            for (Vector2 v : piece.points) grow(v, v);
        }
    }
    return b;
}

bool Collider2D::overlapPoint(Vector2 point) const {
    for (const ShapePiece& piece : worldPieces(*this))
        if (insidePiece(piece, point)) return true;
    return false;
}

Vector2 Collider2D::closestPoint(Vector2 point) const {
    const std::vector<ShapePiece> pieces = worldPieces(*this);
    if (pieces.empty()) return point;
    Vector2 best = point;
    float bestD = std::numeric_limits<float>::infinity();
    for (const ShapePiece& piece : pieces) {
        // Being inside one piece settles it, even when the outline of an earlier piece was already
        // close.
        if (insidePiece(piece, point)) return point;
        const Vector2 q = nearestOnPiece(piece, point);
        if (const float d = (q - point).sqrMagnitude(); d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

bool Collider2D::isTouching(const Collider2D& other) const {
    auto* impl = physicsImpl();
    // Trigger pairs count as touching too; pairs ended by a removal do not.
    return impl && impl->anyPairOf(*this, [&](const Collider2D& x) { return &x == &other; });
}

bool Collider2D::isTouchingLayers(LayerMask mask) const {
    auto* impl = physicsImpl();
    return impl &&
           impl->anyPairOf(*this, [&](const Collider2D& x) { return mask.contains(x.gameObject().layer()); });
}

std::string Collider2D::validateCommon() const {
    if (!finite(offset)) return "'" + name() + "': NaN or infinite offset";
    // isfinite is needed beside the sign tests because NaN < 0 is false.
    if (!std::isfinite(material.friction) || material.friction < 0 || !std::isfinite(material.bounciness) ||
        material.bounciness < 0)
        return "'" + name() + "': friction and bounciness must be finite and not negative";
    return {};
}

} // namespace engine::physics
