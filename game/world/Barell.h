#pragma once
// Plays a rolling sound while its body moves sideways.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace engine::physics {
class Body2D;
}

namespace Veskal {

class Barell : public engine::Component {
    ENGINE_COMPONENT(Barell, engine::Component)

    AudioEvent soundEvent;
    engine::Ref<engine::physics::Body2D> rb;
    ENGINE_FIELDS(soundEvent)

    // Finds the object's body and initialises the sound at it.
    void awake() override;
    void update() override;
};

} // namespace Veskal
