/*
 * Turns a touch by the boy into a renewed right to teleport, then goes inactive so that one touch
 * uses it up.
 */
#include "game/Scripts/Doors/TeleportCooldownDrop.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(TeleportCooldownDrop)

void TeleportCooldownDrop::onTriggerEnter(engine::physics::Collider2D& other) {
    if (other.isTrigger || other.gameObject().tag() != "Player") return;
    // The collider's own object is tried first; the wider search runs only when that fails.
    PlayerController* boy = other.gameObject().getComponent<PlayerController>();
    if (!boy) boy = DoorUse::Carrier(other).getComponentInChildren<PlayerController>();
    if (!boy) return;
    boy->allowTeleport();
    gameObject().setActive(false);
}

} // namespace Veskal
