/*
 * Handles are resolved through the audio state on every call and no slot pointer is kept in
 * between, so a sound released through another copy is noticed at the next query.
 */
#include "engine/audio/Sound.h"

#include "engine/audio/AudioState.h"

namespace engine::audio {

bool Sound::isValid() const { return AudioState::sound(*this) != nullptr; }

Result Sound::release() const {
    AudioState* state = AudioState::find(system_);
    // The system is checked first, since releaseSound is called on it.
    if (!state || !AudioState::sound(*this)) return Result::InvalidHandle;
    state->releaseSound(*this);
    return Result::Ok;
}

int Sound::length() const {
    const SoundSlot* s = AudioState::sound(*this);
    return s ? s->info.length : 0;
}

SoundMode Sound::mode() const {
    const SoundSlot* s = AudioState::sound(*this);
    return s ? s->mode : SoundMode::Default;
}

int Sound::subsoundIndex() const {
    const SoundSlot* s = AudioState::sound(*this);
    return s ? s->info.subsoundIndex : -1;
}

} // namespace engine::audio
