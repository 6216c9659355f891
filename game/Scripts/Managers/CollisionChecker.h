#pragma once
// The probe of the time jump: a trigger (on a kinematic body, so that it sees the static colliders of
// the other layer) that follows the boy's twin position in the other layer and tells whether that spot
// is free of solid colliders of his collision layers (layer 19 left out) and of triggers tagged
// "Stop Teleport".

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"

#include <vector>

namespace engine::physics {
class Collider2D;
}

namespace Veskal {

class GameManager;
class PlayerCoords;

class CollisionChecker : public engine::Component {
    ENGINE_COMPONENT(CollisionChecker, engine::Component)

    engine::Ref<GameManager> gameManager;
    engine::Ref<PlayerCoords> playerCoords;
    // The colliders inside that block the spot; triggerCount is always their number.
    std::vector<engine::Ref<engine::physics::Collider2D>> cols;
    int triggerCount = 0;
    // The layers that collide with the player's layer 8, without 19.
    engine::LayerMask colmatrix;

    void awake() override;
    // Moves to the boy's twin position and copies his local scale.
    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    // Lowers the count only for a collider it removes, so a collider already purged by CheckCollision
    // cannot take the count below zero when it leaves.
    void onTriggerExit(engine::physics::Collider2D& other) override;

    // True when the spot is free; first forgets colliders that went inactive (or away) and those that
    // are now triggers not tagged "Stop Teleport".
    bool CheckCollision();

private:
    bool Blocks(const engine::physics::Collider2D& c) const;
};

} // namespace Veskal
