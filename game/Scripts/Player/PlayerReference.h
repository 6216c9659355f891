#pragma once
// Marks an object that enemies treat as the player: a collider on it counts as the boy's own.

#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

class PlayerController;

class PlayerReference : public LevelObject {
    ENGINE_COMPONENT(PlayerReference, LevelObject)

    // Takes the player (the PlayerController of the object tagged "Player") at the level start; the
    // boy's scene is loaded by then, which is not so when a level object wakes.
    void Init() override;

    // The player; looked up on first use when no level start has taken it (a scene without a store).
    PlayerController* PC();

private:
    engine::Ref<PlayerController> pc_;
};

} // namespace Veskal
