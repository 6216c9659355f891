/*
 * Remembers the snapshot current on entry so that leaving can restore it.
 */
#include "game/Scripts/_Music/Music_SnapshotTrigger.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_SnapshotTrigger)

void Music_SnapshotTrigger::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!IsBoy(other)) return;
    Run([this](Music_Controller& mc) {
        // Read before PlaySnap, which overwrites the current index.
        prevSnap = mc.CurrentSnapshot();
        mc.PlaySnap(Snapshot);
    });
}

void Music_SnapshotTrigger::onTriggerExit(engine::physics::Collider2D& other) {
    if (!IsBoy(other) || !RevertOnExit) return;
    // If no snapshot was current on entry, prevSnap is -1 and PlaySnap ignores it, so this
    // trigger's snapshot stays.
    Run([this](Music_Controller& mc) { mc.PlaySnap(prevSnap); });
}

} // namespace Veskal
