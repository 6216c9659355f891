/*
 * Finds the player component through its tag and keeps it, so PC searches the scene again only
 * while the kept reference is empty.
 */
#include "game/Scripts/Player/PlayerReference.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(PlayerReference)

void PlayerReference::Init() {
    engine::GameObject* player = engine::findWithTag("Player");
    pc_ = player ? player->getComponent<PlayerController>() : nullptr;
}

PlayerController* PlayerReference::PC() {
    if (!pc_) Init();
    return pc_.get();
}

} // namespace Veskal
