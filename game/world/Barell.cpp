/*
 * The sound is bound to the body if there is one, otherwise to the transform alone. Update passes
 * on the body's sideways velocity and does nothing without a body.
 */
#include "game/world/Barell.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Body2D.h"
#include "game/world/RollingSound.h"

namespace Veskal {

ENGINE_REGISTER(Barell)

void Barell::awake() {
    rb = getComponent<engine::physics::Body2D>();
    soundEvent.setOwner(*this);
    if (engine::physics::Body2D* body = rb.get())
        soundEvent.Init(transform(), *body);
    else
        soundEvent.Init(transform());
}

void Barell::update() {
    if (const engine::physics::Body2D* body = rb.get()) RollingSound::Follow(soundEvent, body->velocity().x);
}

} // namespace Veskal
