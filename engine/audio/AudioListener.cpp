/*
 * Puts each listener on the current audio system's list while it is enabled, and does nothing when
 * no system is current.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine::audio {

ENGINE_REGISTER(AudioListener)

void AudioListener::onEnable() {
    if (AudioSystem* a = AudioSystem::current()) a->addListener(*this);
}

void AudioListener::onDisable() {
    if (AudioSystem* a = AudioSystem::current()) a->removeListener(*this);
}

} // namespace engine::audio
