/*
 * Searches for the LevelManager anew on each entry of a collider tagged "Player"; other colliders
 * leave the stored reference as it was.
 */
#include "game/Scripts/Other/EndLevel.h"

#include "engine/core/Objects.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Managers/LevelManager.h"

namespace Veskal {

ENGINE_REGISTER(EndLevel)

void EndLevel::onTriggerEnter(engine::physics::Collider2D& other) {
    if (other.gameObject().compareTag("Player")) levelManager = engine::findObjectOfType<LevelManager>();
}

} // namespace Veskal
