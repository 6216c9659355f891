/*
 * Start measures the zone once, the first entry records the boy, and update then turns his x into
 * a percentage for the derived class's Send.
 */
#include "game/levels/2_Field/L2_param_zone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"

namespace Veskal {

ENGINE_REGISTER(L2_param_zone)

void L2_param_zone::start() {
    const engine::physics::BoxCollider2D* box = getComponent<engine::physics::BoxCollider2D>();
    if (!box) {
        engine::Log::warning("[L2_param_zone] '" + name() + "' has no box collider; its zone has no width.");
        return;
    }
    // The box is centred on position plus offset: position 10, offset 1 and size 4 give edges 9
    // and 13.
    left = transform().position().x + box->offset.x - box->size.x / 2;
    right = left + box->size.x;
}

void L2_param_zone::update() {
    const engine::Transform* boy = player.get();
    if (!inside || !boy) return;
    const float width = right - left;
    // Zero width must not be divided by. With edges 9 and 13, a boy at 12 gives 0.75, sent as 75.
    const float t = width == 0 ? 0 : engine::math::clamp01((boy->position().x - left) / width);
    param = t * 100;
    Send(param);
}

void L2_param_zone::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!engine::text::equalsIgnoreCase(other.gameObject().tag(), "Player")) return;
    player = &other.transform();
    inside = true;
}

} // namespace Veskal
