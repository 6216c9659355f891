#pragma once
// A passage the boy walks into: once no present/past blend moves and no layer switch is under way,
// the door transition places him at `otherSide`.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class CamManager;
class GameManager;
class PlayerController;

class BasicTeleport : public engine::Component {
    ENGINE_COMPONENT(BasicTeleport, engine::Component)

    engine::Ref<engine::Transform> otherSide;
    bool canBeOpened = true;
    // Found when the boy enters.
    engine::Ref<PlayerController> player;
    engine::Ref<CamManager> camManager;
    engine::Ref<GameManager> gameManager;
    bool inside = false;
    ENGINE_FIELDS(otherSide, canBeOpened)

    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
