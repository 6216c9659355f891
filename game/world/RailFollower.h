#pragma once
// Drives a rigid body so that a chosen point of it (the anchor) follows the polyline of an edge
// collider, point by point. Level scripts call Forward, Backward or Stop every frame while their object
// should move and read the answer to find the rail's end; the follower also runs its current state
// every frame itself.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine::physics {
class Body2D;
class EdgeCollider2D;
} // namespace engine::physics

namespace Veskal {

class RailFollower : public engine::Component {
    ENGINE_COMPONENT(RailFollower, engine::Component)

    // A child of the object: the point that must lie on the rail.
    engine::Ref<engine::Transform> Anchor;
    // Its points plus its offset plus the rail object's world position; the rail object's scale and
    // rotation are not applied.
    engine::Ref<engine::physics::EdgeCollider2D> Rail;
    // Units per second; level scripts write it directly.
    float speed = 2;
    // The driven body; the object's own when data leaves it empty.
    engine::Ref<engine::physics::Body2D> rb2;
    ENGINE_FIELDS(Anchor, Rail, speed, rb2)

    using State = bool (RailFollower::*)();
    State state = nullptr;
    // The rail point at which the current segment begins.
    int segment = 0;
    // Unit direction from point `segment` to point `segment` + 1; zero for a segment shorter than 0.00001.
    engine::Vector2 dir;

    // Puts the anchor on the nearest point of the rail; the follower stands still.
    void awake() override;
    void update() override;

    // The states: entering one installs it and answers true; each later run moves one frame. Forward and
    // Backward answer false when they reached the rail's last point (or point 0) in this run.
    bool Stop();
    bool Forward();
    bool Backward();
    void SetSpeed(float s) { speed = s; }
    // The z rotation in degrees, 0 to 360, that turns the up direction (0, 1) onto v.
    static float GetEuler(engine::Vector2 v);

    // Rail point i in world space.
    engine::Vector2 Point(int i) const;
    int PointCount() const;

private:
    // Installs s as the state; true when it already was the state (so the caller runs its frame).
    bool Enter(State s);
    // The run of Forward (step +1) or Backward (step -1) once installed.
    bool Move(int step);
    void SetDir();
    // Places the object so that the anchor lies on p.
    void PlaceAnchorAt(engine::Vector2 p);
    engine::Vector2 AnchorPosition() const;
    void SetVelocity(engine::Vector2 v);
    // An anchor and a rail of two points or more were there at creation.
    bool usable_ = false;
};

} // namespace Veskal
