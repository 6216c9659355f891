/*
 * A body linked in data is kept; otherwise the object's own is looked up, and without either
 * nothing is set.
 */
#include "game/world/AngularFriction.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Body2D.h"

namespace Veskal {

ENGINE_REGISTER(AngularFriction)

namespace {
constexpr float SpinDrag = 5;
}

void AngularFriction::start() {
    if (!rb) rb = getComponent<engine::physics::Body2D>();
    if (engine::physics::Body2D* body = rb.get()) body->angularDrag = SpinDrag;
}

} // namespace Veskal
