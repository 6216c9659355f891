#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Body2D on its object or its
// parents; without one it is static. It follows its object's transform, scale included.

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"

#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine::physics {

class Collider2D : public Component {
    ENGINE_COMPONENT(Collider2D, Component)

    // Data fields; writes take effect before the next physics step or query.
    bool isTrigger = false;
    Vector2 offset;
    PhysicsMaterial2D material;
    ENGINE_FIELDS(isTrigger, offset, material)

    ~Collider2D() override;

    // The body this collider belongs to, or null for a static collider.
    Body2D* attachedBody() const;
    // The world-space box around the collider; empty (min = max = position) when it has no shape.
    Bounds2D bounds() const;
    // Whether the world point lies inside the collider (edges contain no points).
    bool overlapPoint(Vector2 point) const;
    // The point of the collider nearest to `point`; the point itself when it lies inside.
    Vector2 closestPoint(Vector2 point) const;
    // Whether the two colliders touched at the end of the latest physics step.
    bool isTouching(const Collider2D& other) const;
    // Whether this collider touched a collider on one of the layers at the end of the latest step.
    bool isTouchingLayers(LayerMask mask) const;

    // Empty when the fields describe a usable shape, otherwise why not.
    virtual std::string validate() const = 0;
    // Appends the pieces of the shape mapped through `frame` (the collider's local space to the target).
    virtual void buildPieces(const ShapeFrame& frame, std::vector<ShapePiece>& out) const = 0;
    // Writes the values of the type's own that decide the shape, from word `firstShapeWord` on, so
    // that a write to any of them is noticed (writeKey writes the common ones first).
    virtual void writeShapeKey(ShapeKeyWriter& key) const = 0;
    // Writes every value that decides the shape.
    void writeKey(ShapeKeyWriter& key) const {
        key.set(0, std::uint32_t{isTrigger});
        key.set(1, offset);
        key.set(3, material.friction);
        key.set(4, material.bounciness);
        writeShapeKey(key);
    }

    void onEnable() override;
    void onDisable() override;

protected:
    static constexpr std::size_t firstShapeWord = 5;

    // "'name': " plus common checks of offset and material; empty when they are fine.
    std::string validateCommon() const;

private:
    friend class PhysicsSystem;

    // What the check of every collider reads each step, kept next to the fields it compares.
    const Transform* ownTransform_ = nullptr; // its object's, while registered
    std::uint64_t syncedVersion_ = ~std::uint64_t{0};
    ShapeKey appliedKey_;
    int appliedLayer_ = -1;
    bool registered_ = false;
    // The contact kinds (bit per ContactKind) that components of its object or its body's object
    // listen for, as of GameObject::componentsAdded() == listenersSeen_.
    std::uint8_t listeners_ = 0;
    std::uint64_t listenersSeen_ = ~std::uint64_t{0};

    std::uint64_t sequence_ = 0; // stable order among colliders
    std::size_t slot_ = 0;       // place in the system's collider list while registered
    Body2D* attached_ = nullptr;
    std::size_t attachedSlot_ = 0; // place in the attached body's collider list
    b2Body* ownBody_ = nullptr;    // the static body of a collider without a rigid body
    b2Body* host_ = nullptr;       // the body the fixtures are on
    std::vector<b2Fixture*> fixtures_;
    std::vector<ShapePiece> appliedPieces_;
    std::string lastRefusal_;
};

} // namespace engine::physics
