/*
 * Passes a sorting order to the player's ZIndexManager on entry and on exit; one shared lookup
 * filters out every other collider.
 */
#include "game/Scripts/Other/SpecialZone.h"

#include "engine/physics/Collider2D.h"
#include "game/Scripts/Other/ZIndexManager.h"

namespace Veskal {

ENGINE_REGISTER(SpecialZone)

namespace {
ZIndexManager* managerOf(engine::physics::Collider2D& other) {
    return other.compareTag("Player") ? other.getComponent<ZIndexManager>() : nullptr;
}
} // namespace

void SpecialZone::onTriggerEnter(engine::physics::Collider2D& other) {
    if (ZIndexManager* m = managerOf(other)) m->ZIndex(zIndex);
}

void SpecialZone::onTriggerExit(engine::physics::Collider2D& other) {
    // The manager's default is set, not the order held before entry, so leaving one of two
    // overlapping zones also ends the other's effect.
    if (ZIndexManager* m = managerOf(other)) m->ZIndex(m->defaultZIndex);
}

} // namespace Veskal
