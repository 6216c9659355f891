#pragma once
// Plays a track when the boy enters its trigger and, when StopOnExit is set, stops it when he leaves.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_Track_Trigger : public MusicTrigger {
    ENGINE_COMPONENT(Music_Track_Trigger, MusicTrigger)

    int Track = 0;
    bool StopOnExit = true;
    ENGINE_FIELDS(Track, StopOnExit)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
