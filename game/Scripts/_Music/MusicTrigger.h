#pragma once
// Base of the music triggers: the level's Music_Controller they drive and the boy test of their
// trigger collider (tag "Player", ignoring case). What the boy does before the controller has
// initialised (he spawns inside a trigger) takes effect right after its Init.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <functional>

namespace engine::physics {
class Collider2D;
}

namespace Veskal {

class Music_Controller;

class MusicTrigger : public engine::Component {
    ENGINE_COMPONENT(MusicTrigger, engine::Component)

    engine::Ref<Music_Controller> MusicController;
    ENGINE_FIELDS(MusicController)

    static bool IsBoy(const engine::physics::Collider2D& other);

protected:
    // Runs `action` on the controller now or right after its Init; without a controller nothing runs
    // (one warning per trigger).
    void Run(std::function<void(Music_Controller&)> action);

private:
    bool warned_ = false;
};

} // namespace Veskal
