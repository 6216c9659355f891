/*
 * Drives a body along a polyline by setting its velocity, with a child anchor as the point that
 * stays on the rail. Each update runs the current state: a move heads for one end of the current
 * segment, snaps the anchor to it when close, and goes on to the next segment. Moves return false
 * at the rail's end, or when the rail or anchor is unusable, and true otherwise. awake must fix
 * the segment and its direction before any move.
 */
#include "game/world/RailFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/Scripts/extension/ext_EdgeCollider2D.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(RailFollower)

using engine::Vector2;
using engine::Vector3;

void RailFollower::awake() {
    if (!rb2) rb2 = getComponent<engine::physics::Body2D>();
    state = &RailFollower::Stop;
    const engine::physics::EdgeCollider2D* rail = Rail.get();
    usable_ = rail && Anchor && rail->points.size() >= 2;
    if (!usable_) {
        engine::Log::warning("[RailFollower] '" + name() +
                             "' needs an anchor and a rail of at least two points; it stands still.");
        return;
    }
    // The anchor is snapped to the nearest place on the rail, so travel can begin in the middle of
    // a segment.
    const Vector3 nearest = ext_EdgeCollider2D::GetClosestSegmentTo(*rail, Anchor->position(), segment);
    PlaceAnchorAt({nearest.x, nearest.y});
    SetDir();
}

void RailFollower::update() {
    if (state) (this->*state)();
}

bool RailFollower::Enter(State s) {
    if (state == s) return true;
    state = s;
    return false;
}

bool RailFollower::Stop() {
    if (!Enter(&RailFollower::Stop)) return true;
    SetVelocity({});
    return true;
}

// The first call only installs the state and returns true; the velocity is set from the next call
// on.
bool RailFollower::Forward() { return Enter(&RailFollower::Forward) ? Move(1) : true; }

bool RailFollower::Backward() { return Enter(&RailFollower::Backward) ? Move(-1) : true; }

bool RailFollower::Move(int step) {
    if (!usable_) {
        SetVelocity({});
        return false;
    }
    // Segment i joins points i and i + 1, so going forward aims at i + 1 and going backward at i.
    const int target = step > 0 ? segment + 1 : segment;
    const Vector2 point = Point(target);
    const float reach = speed * engine::Time::deltaTime();
    // Squares avoid a root; the limit is about 1.73 frame steps. At speed 2 and 0.02 seconds a
    // step is 0.04, so the anchor snaps when nearer than about 0.069, before it can overshoot.
    if ((point - AnchorPosition()).sqrMagnitude() >= 3 * reach * reach) {
        SetVelocity(dir * (speed * static_cast<float>(step)));
        return true;
    }
    PlaceAnchorAt(point);
    // At an end the segment index is left alone, so it stays within 0 to PointCount() - 2 and the
    // opposite move starts on the same segment.
    const bool end = step > 0 ? target == PointCount() - 1 : target == 0;
    if (end) {
        SetVelocity({});
        return false;
    }
    // The body keeps last frame's velocity until the next run points it along the new segment.
    segment += step;
    SetDir();
    return true;
}

float RailFollower::GetEuler(Vector2 v) {
    // Measured counter-clockwise from straight up: (0, 1) gives 0, (-1, 0) gives 90 and (1, 0)
    // gives 270. A tiny negative angle can round to 360 when shifted, which is returned as 0.
    float degrees = std::atan2(-v.x, v.y) * engine::math::Rad2Deg;
    if (degrees < 0) degrees += 360;
    return degrees >= 360 ? 0 : degrees;
}

Vector2 RailFollower::Point(int i) const {
    const engine::physics::EdgeCollider2D& rail = *Rail;
    const Vector3 origin = rail.transform().position();
    return Vector2{origin.x, origin.y} + rail.points[static_cast<std::size_t>(i)] + rail.offset;
}

int RailFollower::PointCount() const {
    const engine::physics::EdgeCollider2D* rail = Rail.get();
    return rail ? static_cast<int>(rail->points.size()) : 0;
}

void RailFollower::SetDir() {
    const Vector2 d = Point(segment + 1) - Point(segment);
    const float length = d.magnitude();
    // Two coinciding points give a zero direction instead of a division by zero.
    dir = length < 0.00001f ? Vector2{} : d / length;
}

void RailFollower::PlaceAnchorAt(Vector2 p) {
    const Vector3 local = Anchor->localPosition();
    const Vector3 scale = transform().localScale();
    const float railZ = Rail->transform().position().z;
    // The whole object is moved so that its anchor lands on p: with p.x 5, a local x of 1 and a
    // scale of 2, the object goes to 3. Rotation isn't taken into account.
    transform().setPosition({p.x - local.x * scale.x, p.y - local.y * scale.y, railZ - local.z * scale.z});
}

Vector2 RailFollower::AnchorPosition() const {
    const Vector3 p = Anchor->position();
    return {p.x, p.y};
}

void RailFollower::SetVelocity(Vector2 v) {
    if (engine::physics::Body2D* body = rb2.get()) body->setVelocity(v);
}

} // namespace Veskal
