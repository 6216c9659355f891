/*
 * Remembers the boy on entry and, each frame while he is inside, sends his position between the
 * box edges to the track. It calls the controller directly, without waiting for its Init, and
 * sends nothing more after he leaves.
 */
#include "game/Scripts/_Music/Music_Param_Linear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/_Music/MusicTrigger.h"
#include "game/Scripts/_Music/Music_Controller.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(Music_Param_Linear)

namespace {
constexpr float kLatch = 80;
}

void Music_Param_Linear::start() { measure(); }

void Music_Param_Linear::measure() {
    const engine::physics::BoxCollider2D* box = gameObject().getComponent<engine::physics::BoxCollider2D>();
    if (!box) return;
    const float sx = transform().lossyScale().x;
    // The offset shifts the box centre: position 10, size 20, offset 2 and scale 1 give left 2 and
    // right 22.
    left = transform().position().x - (box->size.x / 2 - box->offset.x) * sx;
    right = left + box->size.x * sx;
}

void Music_Param_Linear::update() {
    const engine::Transform* boy = player.get();
    // Without a box both edges stay 0, and the right != left test prevents a division by zero.
    if (inside && boy && right != left) {
        const float f = (boy->position().x - left) / (right - left);
        // A fraction of 0.25 gives 25, while -0.1 gives 0 and 1.3 gives 100.
        value = f < 0 ? 0 : std::min(f, 1.0f) * 100;
        if (value >= kLatch) was80 = true;
        // After the latch, walking back to 30 percent still sends 80.
        if (was80) value = std::max(value, kLatch);
        if (Music_Controller* mc = MusicController.get()) mc->SetParameter(Track, Parameter, value);
    }
    if (recalculate) measure();
}

void Music_Param_Linear::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!MusicTrigger::IsBoy(other)) return;
    player = &other.transform();
    inside = true;
}

void Music_Param_Linear::onTriggerExit(engine::physics::Collider2D& other) {
    if (MusicTrigger::IsBoy(other)) inside = false;
}

} // namespace Veskal
