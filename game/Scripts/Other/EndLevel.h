#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class LevelManager;

// When the player enters its trigger, looks up the scene's LevelManager; nothing else happens.
class EndLevel : public engine::Component {
    ENGINE_COMPONENT(EndLevel, engine::Component)

    engine::Ref<LevelManager> levelManager;

    void onTriggerEnter(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
