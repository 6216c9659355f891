#pragma once
// Touched by the boy's body (not a trigger), it ends the wait before his next time jump and switches
// itself off.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class TeleportCooldownDrop : public engine::Component {
    ENGINE_COMPONENT(TeleportCooldownDrop, engine::Component)

    // The boy's controller is sought on the entering collider's object and over the rig of its body
    // (the body's object and its children), since his colliders may sit below the controller; with
    // none found nothing happens and the drop stays.
    void onTriggerEnter(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
