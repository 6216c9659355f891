#pragma once
// Sets a track parameter to Value when the boy enters its trigger.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_Param_Set : public MusicTrigger {
    ENGINE_COMPONENT(Music_Param_Set, MusicTrigger)

    std::string Parameter;
    float Value = 0;
    int Track = 0;
    ENGINE_FIELDS(Parameter, Value, Track)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
};

} // namespace Veskal
