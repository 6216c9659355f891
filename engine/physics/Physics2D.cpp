/*
 * Answers spatial queries against the Box2D world and reads or changes its settings. The static
 * functions fetch the running system's Impl through physicsImpl, which first brings the world up
 * to date; with no system they return an empty result or the project's setting. Overlaps end in
 * Impl::query, which takes the fixtures near a box, filters them by layer and trigger flag, and
 * applies an exact test. Casts go through Impl::cast, which uses that same query to find the
 * colliders holding the origin. The layer functions work on project data and need no running
 * world.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Project.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <array>

namespace engine::physics {
namespace {

// Box2D needs a finite segment; an unbounded ray stops this far away.
constexpr float longestCast = 1.0e5f;

// Null when no system runs. Otherwise prepareQuery has run before the caller touches the world, so
// take the Impl from here whenever collider positions matter.
PhysicsSystem::Impl* physicsImpl() {
    PhysicsSystem* s = PhysicsSystem::find();
    if (!s) return nullptr;
    s->impl().prepareQuery();
    return &s->impl();
}

b2AABB boxAround(Vector2 p, float r) { return {{p.x - r, p.y - r}, {p.x + r, p.y + r}}; }

// The lists passed in are sorted by sequence_, so the front is the collider with the lowest one.
Collider2D* firstOf(const std::vector<Collider2D*>& v) { return v.empty() ? nullptr : v.front(); }

std::vector<Collider2D*> overlapShape(const b2Shape& shape, const b2Transform& xf, LayerMask mask) {
    auto* impl = physicsImpl();
    if (!impl) return {};
    b2AABB box;
    // The box only narrows the candidates; b2TestOverlap decides. Child 0 is enough because the
    // callers pass circles and polygons, which have a single child.
    shape.ComputeAABB(&box, xf, 0);
    return impl->query(
        box,
        [&](b2Fixture& f, int child) {
            return b2TestOverlap(&shape, 0, f.GetShape(), child, xf, f.GetBody()->GetTransform());
        },
        mask, impl->queriesHitTriggers);
}

} // namespace

GameObject& Collision2D::gameObject() const { return collider->gameObject(); }
Transform& Collision2D::transform() const { return collider->transform(); }
Body2D* RaycastHit2D::body() const { return collider->attachedBody(); }
Transform& RaycastHit2D::transform() const { return collider->transform(); }

// ---- shared query plumbing ----------------------------------------------------------------------

bool PhysicsSystem::Impl::accepts(const Collider2D& c, LayerMask mask, bool includeTriggers) const {
    return c.registered_ && mask.contains(c.gameObject().layer()) && (includeTriggers || !c.isTrigger);
}

// A collider can own several fixtures and a fixture several children. The first child that passes
// admits the collider and its remaining fixtures are skipped; a fixture that fails leaves the
// collider open for its next one.
std::vector<Collider2D*> PhysicsSystem::Impl::query(const b2AABB& box,
                                                    const std::function<bool(b2Fixture&, int)>& test,
                                                    LayerMask mask, bool includeTriggers) {
    std::vector<Collider2D*> out;
    for (b2Fixture* f : fixturesIn(world, box)) {
        Collider2D* c = colliderOf(f);
        if (!c || !accepts(*c, mask, includeTriggers)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child)
            if (test(*f, child)) {
                out.push_back(c);
                break;
            }
    }
    // Fixtures arrive in the order of the broad-phase search, which shifts as bodies move, so the
    // result is put in a repeatable order.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
    return out;
}

std::vector<RaycastHit2D> PhysicsSystem::Impl::cast(Vector2 origin, Vector2 direction, float distance,
                                                    LayerMask mask, bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    // NaN has to be caught here because std::clamp would hand it on. An infinite distance is fine,
    // as the clamp below limits it.
    if (!finite(origin) || !finite(direction) || std::isnan(distance)) return hits;
    const float len = direction.magnitude();
    // A zero direction gives a zero d and skips the ray, leaving only the colliders that contain
    // the origin.
    const Vector2 d = len > 0 ? direction / len : Vector2::zero();
    // A negative distance becomes 0, and infinity becomes longestCast.
    const float reach = std::clamp(distance, 0.0f, longestCast);
    // Colliders containing the origin: reported at distance 0, or left out entirely.
    const std::vector<Collider2D*> inside = query(
        boxAround(origin, 0.001f), [&](b2Fixture& f, int) { return f.TestPoint(toB2(origin)); }, mask,
        queriesHitTriggers);
    // The origin lies within the shape, so there is no surface normal to report; the reversed ray
    // direction stands in for it.
    if (queriesStartInColliders)
        for (Collider2D* c : inside) hits.push_back({c, origin, -d, 0, 0});
    if (len > 0 && reach > 0) {
        struct Caster : b2RayCastCallback {
            Impl* impl;
            LayerMask mask;
            const std::vector<Collider2D*>* inside;
            bool firstOnly;
            float reach;
            std::vector<RaycastHit2D>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = colliderOf(f);
                if (!c || !impl->accepts(*c, mask, impl->queriesHitTriggers)) return -1;
                // Without this, another fixture of a collider that holds the origin could be
                // reported farther along the ray, even when such colliders are to be left out.
                if (std::find(inside->begin(), inside->end(), c) != inside->end()) return -1;
                // Box2D gives a fraction of the segment, which is reach long: fraction 0.25 with
                // reach 20 is distance 5.
                hits->push_back({c, fromB2(point), fromB2(normal), fraction * reach, fraction});
                // Box2D reads -1 as "ignore this fixture", a fraction as "cut the ray here" and 1
                // as "carry on at full length". After a cut at 0.4, fixtures beyond 0.4 are no
                // longer reported.
                return firstOnly ? fraction : 1;
            }
        } caster;
        caster.impl = this;
        caster.mask = mask;
        caster.inside = &inside;
        caster.firstOnly = firstOnly;
        caster.reach = reach;
        caster.hits = &hits;
        world.RayCast(&caster, toB2(origin), toB2(origin + d * reach));
    }
    // Box2D reports fixtures in no distance order. Hits at equal fractions, such as several
    // colliders around the origin at 0, are ordered by sequence_.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->sequence_ < b.collider->sequence_;
    });
    // A collider made of several fixtures reports its nearest one.
    std::vector<RaycastHit2D> unique;
    for (const RaycastHit2D& h : hits)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const RaycastHit2D& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    // Cutting the ray does not take back farther hits reported earlier, and several colliders may
    // hold the origin, so the list can still be longer than one.
    if (firstOnly && unique.size() > 1) unique.resize(1);
    return unique;
}

// Runs one query for each child of each fixture and merges the results. An unregistered collider
// overlaps nothing.
std::vector<Collider2D*> PhysicsSystem::Impl::overlapOf(const Collider2D& collider, LayerMask mask) {
    if (!collider.registered_) return {};
    std::vector<Collider2D*> out;
    for (b2Fixture* own : collider.fixtures_)
        for (int child = 0; child < own->GetShape()->GetChildCount(); ++child) {
            std::vector<Collider2D*> found = query(
                childBox(*own, child),
                [&](b2Fixture& f, int fc) {
                    // Comparing bodies leaves out the collider's own fixtures and those of other
                    // colliders carried by the same body.
                    return f.GetBody() != own->GetBody() &&
                           b2TestOverlap(own->GetShape(), child, f.GetShape(), fc,
                                         own->GetBody()->GetTransform(), f.GetBody()->GetTransform());
                },
                mask, queriesHitTriggers);
            for (Collider2D* c : found)
                if (c != &collider && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    // Each query is sorted but the merged list need not be: if the first child finds sequence 5
    // and the second finds 2, out holds 5, 2.
    std::sort(out.begin(), out.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence_ < b->sequence_; });
    return out;
}

// ---- settings -----------------------------------------------------------------------------------

Vector2 Physics2D::gravity() {
    auto* impl = physicsImpl();
    return impl ? fromB2(impl->world.GetGravity()) : data::Project::settings().gravity;
}

void Physics2D::setGravity(Vector2 g) {
    if (!finite(g)) {
        Log::warning("[Physics2D] NaN or infinite gravity refused");
        return;
    }
    auto* impl = physicsImpl();
    // Without a system the value is dropped; the project setting stays as it is, and gravity()
    // keeps returning that.
    if (!impl) return;
    impl->world.SetGravity(toB2(g));
    // Resting bodies would otherwise sleep through the change.
    for (b2Body* b = impl->world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool Physics2D::queriesHitTriggers() {
    auto* impl = physicsImpl();
    return impl ? impl->queriesHitTriggers : data::Project::settings().queriesHitTriggers;
}

void Physics2D::setQueriesHitTriggers(bool hit) {
    if (auto* impl = physicsImpl()) impl->queriesHitTriggers = hit;
}

bool Physics2D::queriesStartInColliders() {
    auto* impl = physicsImpl();
    return impl ? impl->queriesStartInColliders : data::Project::settings().queriesStartInColliders;
}

void Physics2D::setQueriesStartInColliders(bool report) {
    if (auto* impl = physicsImpl()) impl->queriesStartInColliders = report;
}

// ---- casts and overlaps -------------------------------------------------------------------------

RaycastHit2D Physics2D::raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    auto* impl = physicsImpl();
    if (!impl) return {};
    std::vector<RaycastHit2D> hits = impl->cast(origin, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vector2 origin, Vector2 direction, float distance,
                                                LayerMask mask) {
    auto* impl = physicsImpl();
    return impl ? impl->cast(origin, direction, distance, mask, false) : std::vector<RaycastHit2D>{};
}

// The unscaled difference serves as direction and its length as distance, so the ray ends at
// `end`. When start equals end, only colliders containing that point can be reported.
RaycastHit2D Physics2D::linecast(Vector2 start, Vector2 end, LayerMask mask) {
    return raycast(start, end - start, (end - start).magnitude(), mask);
}

std::vector<RaycastHit2D> Physics2D::linecastAll(Vector2 start, Vector2 end, LayerMask mask) {
    return raycastAll(start, end - start, (end - start).magnitude(), mask);
}

Collider2D* Physics2D::overlapPoint(Vector2 point, LayerMask mask) {
    return firstOf(overlapPointAll(point, mask));
}

// The small box just picks candidates; TestPoint decides on the exact point. Box2D's TestPoint is
// false for edge and chain shapes, so those are not found by a point.
std::vector<Collider2D*> Physics2D::overlapPointAll(Vector2 point, LayerMask mask) {
    auto* impl = physicsImpl();
    if (!impl || !finite(point)) return {};
    return impl->query(
        boxAround(point, 0.001f), [&](b2Fixture& f, int) { return f.TestPoint(toB2(point)); }, mask,
        impl->queriesHitTriggers);
}

Collider2D* Physics2D::overlapCircle(Vector2 center, float radius, LayerMask mask) {
    return firstOf(overlapCircleAll(center, radius, mask));
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vector2 center, float radius, LayerMask mask) {
    // A radius of 0 is allowed and acts as a point.
    if (!finite(center) || !std::isfinite(radius) || radius < 0) return {};
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(toB2(center), 0);
    return overlapShape(circle, xf, mask);
}

Collider2D* Physics2D::overlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    return firstOf(overlapBoxAll(center, size, angle, mask));
}

std::vector<Collider2D*> Physics2D::overlapBoxAll(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    if (!finite(center) || !finite(size) || !std::isfinite(angle) || size.x <= 0 || size.y <= 0) return {};
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 4 by 2 is passed as 2 and 1.
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2Transform xf;
    xf.Set(toB2(center), angle * math::Deg2Rad);
    return overlapShape(box, xf, mask);
}

std::vector<Collider2D*> Physics2D::overlapCollider(const Collider2D& collider, LayerMask mask) {
    auto* impl = physicsImpl();
    return impl ? impl->overlapOf(collider, mask) : std::vector<Collider2D*>{};
}

Vector2 Physics2D::closestPoint(Vector2 point, const Collider2D& collider) {
    return collider.closestPoint(point);
}

// ---- layers -------------------------------------------------------------------------------------

void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::warning("[Physics2D] ignoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) +
                     " and " + std::to_string(layerB));
        return;
    }
    // The project stores whether layers collide, the opposite of ignore, hence the negation.
    data::Project::setLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::getIgnoreLayerCollision(int layerA, int layerB) {
    return !data::Project::layersCollide(layerA, layerB);
}

// Sets one bit for each layer that collides: layers 0 and 3 give 1 + 8 = 9.
LayerMask Physics2D::getLayerCollisionMask(int layer) {
    LayerMask m;
    for (int other = 0; other < LayerMask::layerCount; ++other)
        if (data::Project::layersCollide(layer, other)) m.value |= 1u << other;
    return m;
}

// For example, {1, 3, 40} gives 2 + 8 = 10, with 40 skipped because shifting by it would be
// undefined.
LayerMask Physics2D::layerMask(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers)
        if (l >= 0 && l < LayerMask::layerCount) m.value |= 1u << l;
    return m;
}

// ---- pointers -----------------------------------------------------------------------------------

Collider2D* Physics2D::colliderAtPoint(Vector2 worldPoint) {
    return colliderAtPoint([worldPoint](int) { return std::optional<Vector2>(worldPoint); });
}

Collider2D*
Physics2D::colliderAtPoint(const std::function<std::optional<Vector2>(int layer)>& worldPointOfLayer) {
    auto* impl = physicsImpl();
    if (!impl) return nullptr;
    // Layers seen through one camera share a point, so the box covers the few distinct points; a click
    // is rare enough that a box spanning far-apart cameras costs nothing worth splitting it for.
    std::array<Vector2, LayerMask::layerCount> points;
    // Holds the layers that have a usable point. It is also the query's mask, so the test never
    // looks up a layer whose entry in points was not filled.
    LayerMask layers;
    b2AABB box;
    for (int layer = 0; layer < LayerMask::layerCount; ++layer) {
        const std::optional<Vector2> p = worldPointOfLayer(layer);
        if (!p || !finite(*p)) continue;
        points[static_cast<std::size_t>(layer)] = *p;
        const b2AABB around = boxAround(*p, 0.001f);
        // A new b2AABB has no set bounds, so the first point must assign the box before others can
        // be combined with it.
        if (layers.value == 0)
            box = around;
        else
            box.Combine(around);
        layers.value |= 1u << layer;
    }
    if (layers.value == 0) return nullptr;
    const std::vector<Collider2D*> found = impl->query(
        box,
        [&](b2Fixture& f, int) {
            // The combined box may also catch colliders near another layer's point, so each is
            // tested against the point of its own layer. colliderOf is not null here because query
            // skips fixtures without a collider before calling the test.
            return f.TestPoint(toB2(points[static_cast<std::size_t>(colliderOf(&f)->gameObject().layer())]));
        },
        layers, true);
    Collider2D* best = nullptr;
    std::optional<SortingKey> bestKey;
    // A keyed collider beats one without a key, and only a strictly higher key replaces the best.
    // With A unkeyed, B at layer 1 order 5, C the same and D at layer 0 order 9, B replaces A and
    // then stays.
    for (Collider2D* c : found) {
        std::optional<SortingKey> key = impl->sortingKey ? impl->sortingKey(*c) : std::nullopt;
        const bool better =
            !best || (key && (!bestKey || key->layerValue > bestKey->layerValue ||
                              (key->layerValue == bestKey->layerValue && key->order > bestKey->order)));
        if (better) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

void Physics2D::setSortingKeyProvider(std::function<std::optional<SortingKey>(const Collider2D&)> provider) {
    // Storing the callback reads no collider, so this goes to the system without a sync. With no
    // system the provider is dropped.
    if (auto* s = PhysicsSystem::find()) s->impl().sortingKey = std::move(provider);
}

void Physics2D::sendPointerClick(Collider2D& collider) {
    // The pointers are copied first because a click handler may add or remove components, which
    // would disturb a loop over the live list.
    std::vector<Component*> receivers;
    for (const auto& c : collider.gameObject().components()) receivers.push_back(c.get());
    // Checked just before each call, since an earlier handler may have destroyed or disabled a
    // later receiver.
    for (Component* r : receivers)
        if (r->alive() && r->isActiveAndEnabled()) r->onPointerClick();
}

} // namespace engine::physics
