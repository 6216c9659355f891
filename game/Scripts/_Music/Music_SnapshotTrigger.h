#pragma once
// Switches to a snapshot when the boy enters its trigger and, when RevertOnExit is set, back to the one that
// was current when he leaves.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_SnapshotTrigger : public MusicTrigger {
    ENGINE_COMPONENT(Music_SnapshotTrigger, MusicTrigger)

    int Snapshot = 0;
    bool RevertOnExit = false;
    int prevSnap = -1;
    ENGINE_FIELDS(Snapshot, RevertOnExit, prevSnap)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
