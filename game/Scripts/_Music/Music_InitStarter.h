#pragma once
// Starts a track, or a snapshot when Snapshot is set, once the level's music has initialised. Without a
// controller set it takes the Music_Controller on its own object.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

namespace Veskal {

class Music_InitStarter : public MusicTrigger {
    ENGINE_COMPONENT(Music_InitStarter, MusicTrigger)

    int Number = 0;
    bool Snapshot = false;
    ENGINE_FIELDS(Number, Snapshot)

    void awake() override;
};

} // namespace Veskal
