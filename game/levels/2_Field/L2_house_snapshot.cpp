/*
 * Enter and exit share one path, Tell, which differs only in the flag it passes on to the music.
 */
#include "game/levels/2_Field/L2_house_snapshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider2D.h"
#include "game/levels/2_Field/L2_field_music.h"

namespace Veskal {

ENGINE_REGISTER(L2_house_snapshot)

void L2_house_snapshot::onTriggerEnter(engine::physics::Collider2D& other) { Tell(other, true); }

void L2_house_snapshot::onTriggerExit(engine::physics::Collider2D& other) { Tell(other, false); }

void L2_house_snapshot::Tell(const engine::physics::Collider2D& other, bool inside) {
    // Other colliders crossing the trigger are ignored here, so only the boy can change the mix.
    if (!engine::text::equalsIgnoreCase(other.gameObject().tag(), "Player")) return;
    if (L2_field_music* music = muz.get()) music->SetRoom(inside);
}

} // namespace Veskal
