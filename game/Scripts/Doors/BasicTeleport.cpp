/*
 * The trigger callbacks only note that the boy is inside, and update starts the passage. A boy who
 * enters during a blend or a layer switch therefore goes through as soon as it ends, provided he
 * is still there.
 */
#include "game/Scripts/Doors/BasicTeleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(BasicTeleport)

void BasicTeleport::onTriggerEnter(engine::physics::Collider2D& other) {
    if (other.gameObject().tag() != "Player") return;
    inside = true;
    if (!player) player = DoorUse::Carrier(other).getComponent<PlayerController>();
    if (!camManager) camManager = engine::findObjectOfType<CamManager>();
    if (!gameManager) gameManager = engine::findObjectOfType<GameManager>();
}

void BasicTeleport::onTriggerExit(engine::physics::Collider2D& other) {
    if (other.gameObject().tag() == "Player") inside = false;
}

void BasicTeleport::update() {
    PlayerController* boy = player.get();
    if (!inside || !canBeOpened || !boy) return;
    if (GameManager* gm = gameManager.get(); gm && (gm->JumpedRecently() || gm->isTeleporting())) return;
    // Cleared before the transition starts, so the following frames do not start another one;
    // passing again takes a new trigger entry.
    inside = false;
    DoorUse::PlaceThroughDoor(camManager.get(), *boy, otherSide.get());
}

} // namespace Veskal
