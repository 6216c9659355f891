#pragma once
// Where the mixed voices go once per update. The null device records them; a real device would play
// them. The game-facing API is the same for both.

#include "engine/audio/EventInstance.h"

#include <span>

namespace engine::audio {

// One instance as the output hears it at the end of an update.
struct Voice {
    EventInstance instance;
    float volume = 0; // instance volume x fade x 3D rolloff x snapshots; 0 when paused or not yet playing
};

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    // Takes this update's voices: every instance that is starting, playing, sustaining or stopping.
    virtual void mix(std::span<const Voice> voices) = 0;
};

} // namespace engine::audio
