#pragma once
// An audio event that other components reach through Instance, initialised when this one starts.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class SoundReference : public engine::Component {
    ENGINE_COMPONENT(SoundReference, engine::Component)

    AudioEvent sound;
    ENGINE_FIELDS(sound)

    void start() override;
    AudioEvent& Instance() { return sound; }
};

} // namespace Veskal
