#pragma once
// A sound created from an audio table entry, as handed to a programmer instrument. A handle: index and
// generation in its system's sound table, passed by value; null by default.

#include "engine/audio/AudioTypes.h"

#include <cstdint>

namespace engine::audio {

class Sound {
public:
    constexpr Sound() = default;

    // True while the sound exists (created and not yet released) in the running audio system.
    bool isValid() const;
    // Frees the sound; a null or already released sound gives InvalidHandle and nothing else.
    Result release() const;
    // The sound's length in milliseconds; 0 when invalid.
    int length() const;
    // The mode it was created with; Default when invalid.
    SoundMode mode() const;
    // The sub-sound index of its table entry; -1 when invalid.
    int subsoundIndex() const;

    constexpr bool operator==(const Sound&) const = default;

private:
    friend struct AudioState;
    std::uint32_t system_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::audio
