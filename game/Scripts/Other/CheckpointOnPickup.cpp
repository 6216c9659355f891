/*
 * Subscribes to a collectable in Init and saves the level through the LevelController when a
 * PlayerController picks it up. A frame counter holds this back just after creation, and a done
 * flag, stored in its own record, can limit it to one time.
 */
#include "game/Scripts/Other/CheckpointOnPickup.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/Checkpoint.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(CheckpointOnPickup)

void CheckpointOnPickup::Init() {
    // The key has the same form as a Checkpoint's, so name and position must tell the two apart.
    filePath = CheckpointKey(*this);
    if (Collectable* c = col.get()) c->onInteract.add(this, &CheckpointOnPickup::OnInteract);
}

void CheckpointOnPickup::update() {
    // Counting stops at 10, just past the 9 that OnInteract asks for, so the number can't grow
    // without end.
    if (framessinceload <= 9) ++framessinceload;
}

bool CheckpointOnPickup::OnInteract(ICharacterController* character) {
    // Before the ninth update an interaction is let through without a checkpoint, and done stays
    // false.
    if ((_doOnce && done) || framessinceload < 9) return true;
    if (auto* player = dynamic_cast<PlayerController*>(character)) {
        pc = player;
        engine::GameObject* g = engine::findWithTag("LevelController");
        if (LevelController* lc = g ? g->getComponent<LevelController>() : nullptr) lc->Save();
        done = true;
    }
    return true;
}

void CheckpointOnPickup::Save() {
    CheckpointParams p;
    p.done = done;
    WriteRecord(filePath, p);
}

void CheckpointOnPickup::Load() {
    CheckpointParams p;
    if (ReadRecord(filePath, p)) done = p.done;
}

} // namespace Veskal
