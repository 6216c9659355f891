#pragma once
// Plays a track when the boy enters its trigger and stops it for good the first time he leaves.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_Track_trigger_stopnorestart : public MusicTrigger {
    ENGINE_COMPONENT(Music_Track_trigger_stopnorestart, MusicTrigger)

    int Track = 0;
    bool once = false;
    ENGINE_FIELDS(Track, once)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
