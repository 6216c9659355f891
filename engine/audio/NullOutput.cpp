/*
 * Copies each update's voices, so volumes can still be read after the caller's span is gone.
 */
#include "engine/audio/NullOutput.h"

namespace engine::audio {

void NullOutput::mix(std::span<const Voice> voices) {
    voices_.assign(voices.begin(), voices.end());
    ++mixCount_;
}

float NullOutput::volume(EventInstance instance) const {
    for (const Voice& v : voices_)
        if (v.instance == instance) return v.volume;
    return 0;
}

} // namespace engine::audio
