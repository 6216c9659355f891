#pragma once
// Queries and settings of the 2D physics world of the running engine. Queries see the colliders as
// of the latest physics step or, for changes made since, as of the first query of the frame.
// Results come in a stable order: by distance for casts, otherwise by collider creation order.

#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

namespace engine::physics {

class Collider2D;

// Every layer.
inline constexpr LayerMask allLayers{0xFFFFFFFFu};
// Every layer but "Ignore Raycast" (2): the default mask of casts and overlaps.
inline constexpr LayerMask defaultRaycastLayers{~(1u << 2)};

// Where a collider's picture is drawn, for pointer hit testing: higher sorting layer, then higher order,
// wins.
struct SortingKey {
    int layerValue = 0;
    int order = 0;
};

class Physics2D {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    // Gravity of the world (the project settings give the start value).
    static Vector2 gravity();
    static void setGravity(Vector2 g);
    // Whether queries report trigger colliders (project settings; default yes).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    // Whether a cast that starts inside a collider reports it at distance 0 (project settings; default yes).
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool report);

    // The first collider along the ray, or an empty hit. `direction` need not be unit length.
    static RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance = infinity,
                                LayerMask mask = defaultRaycastLayers);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> raycastAll(Vector2 origin, Vector2 direction, float distance = infinity,
                                                LayerMask mask = defaultRaycastLayers);
    // The first collider on the segment from `start` to `end`.
    static RaycastHit2D linecast(Vector2 start, Vector2 end, LayerMask mask = defaultRaycastLayers);
    static std::vector<RaycastHit2D> linecastAll(Vector2 start, Vector2 end,
                                                 LayerMask mask = defaultRaycastLayers);

    // Colliders containing the point: the first in stable order, or all.
    static Collider2D* overlapPoint(Vector2 point, LayerMask mask = defaultRaycastLayers);
    static std::vector<Collider2D*> overlapPointAll(Vector2 point, LayerMask mask = defaultRaycastLayers);
    // Colliders overlapping the circle.
    static Collider2D* overlapCircle(Vector2 center, float radius, LayerMask mask = defaultRaycastLayers);
    static std::vector<Collider2D*> overlapCircleAll(Vector2 center, float radius,
                                                     LayerMask mask = defaultRaycastLayers);
    // Colliders overlapping the box of `size` centred on `center`, turned by `angle` degrees.
    static Collider2D* overlapBox(Vector2 center, Vector2 size, float angle = 0,
                                  LayerMask mask = defaultRaycastLayers);
    static std::vector<Collider2D*> overlapBoxAll(Vector2 center, Vector2 size, float angle = 0,
                                                  LayerMask mask = defaultRaycastLayers);
    // Colliders overlapping the given one (not itself, nor colliders of its own body).
    static std::vector<Collider2D*> overlapCollider(const Collider2D& collider, LayerMask mask = allLayers);
    // The point of the collider nearest to `point`; the point itself when it lies inside.
    static Vector2 closestPoint(Vector2 point, const Collider2D& collider);

    // Makes two layers pass through each other (or collide again); this changes the project's matrix.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    // The layers that collide with `layer`.
    static LayerMask getLayerCollisionMask(int layer);
    // The mask of the given layer numbers; numbers outside 0..31 are left out.
    static LayerMask layerMask(std::initializer_list<int> layers);

    // The collider under a world point for a pointer: triggers included, every layer; the topmost by
    // sorting key when a provider is set, ties and the rest by stable order. Null when none.
    static Collider2D* colliderAtPoint(Vector2 worldPoint);
    // The same for a pointer whose world point depends on the collider's layer (each layer is seen through
    // the camera that draws it): a collider is under the pointer when it contains its layer's point; a
    // layer with no point (no camera draws it) has nothing under the pointer.
    static Collider2D*
    colliderAtPoint(const std::function<std::optional<Vector2>(int layer)>& worldPointOfLayer);
    // Lets the renderer say where a collider's object is drawn (nullopt: not known).
    static void setSortingKeyProvider(std::function<std::optional<SortingKey>(const Collider2D&)> provider);
    // Calls onPointerClick on the enabled components of the collider's object.
    static void sendPointerClick(Collider2D& collider);
};

} // namespace engine::physics
