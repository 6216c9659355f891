/*
 * Sends the rig behind an entering collider to the position of another transform; when that
 * transform is unset, the entry has no effect.
 */
#include "game/Scripts/Doors/SimplestTeleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Doors/DoorUse.h"

namespace Veskal {

ENGINE_REGISTER(SimplestTeleport)

void SimplestTeleport::onTriggerEnter(engine::physics::Collider2D& other) {
    if (engine::Transform* to = otherSide.get())
        DoorUse::Carrier(other).transform().setPosition(to->position());
}

} // namespace Veskal
