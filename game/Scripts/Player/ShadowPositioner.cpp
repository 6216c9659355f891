/*
 * Casts a ray down each frame, lays the shadow where it hits, turns it toward the ground normal
 * and takes its opacity from the distance. A pinned shadow skips the ray and uses a fixed distance
 * and a straight-up normal.
 */
#include "game/Scripts/Player/ShadowPositioner.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER(ShadowPositioner)

namespace {
// Distance below the feet of a pinned shadow.
constexpr float SlavedDistance = 0.15f;
// Degrees turned per frame for a squared difference of 1 between ground normal and shadow up.
constexpr float TurnRate = 24;
} // namespace

void ShadowPositioner::start() {
    if (engine::Transform* s = shadow.get())
        rend = s->gameObject().getComponent<engine::render::SpriteRenderer>();
}

void ShadowPositioner::update() {
    engine::Transform* s = shadow.get();
    engine::render::SpriteRenderer* r = rend.get();
    if (!s) return;
    engine::Vector3 origin = transform().position();
    float hitDistance = SlavedDistance;
    engine::Vector2 normal{0, 1};
    if (!slaved) {
        engine::physics::RaycastHit2D hit =
            engine::physics::Physics2D::raycast({origin.x, origin.y}, {0, -1}, distance, layers);
        if (!hit) {
            // With no ground in range the shadow turns fully transparent and keeps its last place
            // and angle.
            if (r) r->setColor({0, 0, 0, 0});
            return;
        }
        hitDistance = hit.distance;
        normal = hit.normal;
    }
    float scaleY = transform().lossyScale().y;
    // The world distance is divided by the y scale because the position is local: 0.3 at scale 0.5
    // gives -0.6. A zero scale would divide by zero, so it gives 0.
    s->setLocalPosition({0, scaleY != 0 ? -hitDistance / scaleY : 0, 0});
    engine::Vector3 up = s->up();
    float dx = normal.x - up.x;
    float dy = normal.y - up.y;
    // The step shrinks as the shadow lines up. With up (0, 1) and normal (-0.6, 0.8) the squared
    // difference is 0.36 + 0.04 = 0.4, so 9.6 degrees are added this frame.
    float step = TurnRate * (dx * dx + dy * dy);
    s->setEulerZ(s->eulerZ() + (dx < 0 ? step : -step));
    if (r) r->setColor({0, 0, 0, curve.evaluate(hitDistance)});
}
