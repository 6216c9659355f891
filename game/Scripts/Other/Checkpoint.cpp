/*
 * Saves the level through the LevelController when the player enters, and keeps the fact in a
 * small record of its own. Init must run before Save and Load, because it sets the key that both
 * use.
 */
#include "game/Scripts/Other/Checkpoint.h"

#include "engine/core/Objects.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/AppSettings.h"

namespace Veskal {

ENGINE_REGISTER(Checkpoint)

std::string CheckpointKey(const engine::Component& c) {
    // An object outside a scene gets an empty scene name, so its key part starts with "_chckp_".
    engine::Scene* s = c.gameObject().scene();
    return AppSettings::Key((s ? s->name() : std::string()) + "_chckp_" +
                            AppSettings::PlacementHash(c.gameObject()) + ".json");
}

void Checkpoint::Init() { filePath = CheckpointKey(*this); }

void Checkpoint::onTriggerEnter(engine::physics::Collider2D& other) {
    if (_doOnce && done) return;
    // Case is ignored here, so a tag such as "player" also counts.
    if (!engine::text::equalsIgnoreCase(other.gameObject().tag(), "Player")) return;
    engine::GameObject* g = engine::findWithTag("LevelController");
    if (LevelController* lc = g ? g->getComponent<LevelController>() : nullptr) lc->Save();
    done = true;
}

void Checkpoint::Save() {
    CheckpointParams p;
    p.done = done;
    WriteRecord(filePath, p);
}

void Checkpoint::Load() {
    CheckpointParams p;
    // When no record can be read, done keeps its present value.
    if (ReadRecord(filePath, p)) done = p.done;
}

} // namespace Veskal
