#pragma once
// Sets a track parameter to 1 when the boy leaves its trigger.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_Param_Tail : public MusicTrigger {
    ENGINE_COMPONENT(Music_Param_Tail, MusicTrigger)

    int Track = 0;
    std::string Param;
    ENGINE_FIELDS(Track, Param)

    void onTriggerExit(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
