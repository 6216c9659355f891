#pragma once
// The registry of every audio event of the scene. This step holds the entry points the scene change
// and the level start call; the registry itself arrives with the audio events.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager, engine::Component)

    // Stops every registered sound at once, without fade.
    virtual void Step1() {}
    // Releases every registered sound.
    virtual void Step2() {}
    // Sets the volume of every registered sound to the settings' volume.
    virtual void PresetVolume() {}
    virtual void SetPitchForAll(float /*pitch*/) {}
    // Plays the named global sound unless it is already playing.
    virtual void PlayGlobalSound(const std::string& /*name*/) {}
};

} // namespace Veskal
