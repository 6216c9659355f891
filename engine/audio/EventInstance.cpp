/*
 * Carries out calls on an instance by reading or writing its slot in the owning system's table.
 * Changing calls find the slot through AudioState::instance, which refuses a released instance;
 * getters use AudioState::readable, which finds it until it is freed. A new method must pick the
 * matching lookup. Starting, stopping and moving the timeline are passed on to AudioState, while
 * the other setters write slot fields directly.
 */
#include "engine/audio/EventInstance.h"

#include "engine/audio/AudioState.h"
#include "engine/audio/EventDescription.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

bool EventInstance::isValid() const { return AudioState::instance(*this) != nullptr; }

EventDescription EventInstance::description() const {
    const InstanceSlot* s = AudioState::readable(*this);
    if (!s) return {};
    const AudioState* state = AudioState::find(system_);
    const DescriptionSlot& d = state->descriptions[s->description];
    // A description slot can be live again for another event after its bank was unloaded.
    // Comparing generations makes this return a null description then, even though the instance
    // itself is still readable.
    return d.live && d.generation == s->descriptionGeneration ? state->descriptionHandle(s->description)
                                                              : EventDescription{};
}

Result EventInstance::start() const {
    if (!AudioState::instance(*this)) return Result::InvalidHandle;
    AudioState::find(system_)->start(index_);
    return Result::Ok;
}

Result EventInstance::stop(StopMode mode) const {
    if (!AudioState::instance(*this)) return Result::InvalidHandle;
    AudioState::find(system_)->stop(index_, mode);
    return Result::Ok;
}

Result EventInstance::release() const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    // Only sets a flag and does not stop playback. A second release gets InvalidHandle, because
    // the lookup above no longer accepts the instance.
    s->released = true;
    return Result::Ok;
}

PlaybackState EventInstance::playbackState() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s ? s->state : PlaybackState::Stopped;
}

Result EventInstance::setParameter(std::string_view name, float value) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    // std::clamp would let NaN through, as its comparisons with NaN are false. Infinities are
    // accepted and land on a bound.
    if (std::isnan(value)) return Result::InvalidParam;
    const auto& params = s->event->parameters;
    for (std::size_t k = 0; k < params.size(); ++k) {
        if (params[k].name != name) continue;
        // The slot's values run parallel to the event's parameter list, so `k` indexes both. With
        // a range of 0..1, 1.5 is stored as 1.
        s->parameters[k] = std::clamp(value, params[k].minimum, params[k].maximum);
        return Result::Ok;
    }
    return Result::NotFound;
}

Result EventInstance::getParameter(std::string_view name, float* value) const {
    const InstanceSlot* s = AudioState::readable(*this);
    if (!s) return Result::InvalidHandle;
    const auto& params = s->event->parameters;
    for (std::size_t k = 0; k < params.size(); ++k) {
        if (params[k].name != name) continue;
        if (value) *value = s->parameters[k];
        return Result::Ok;
    }
    return Result::NotFound;
}

Result EventInstance::setPitch(float pitch) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    if (std::isnan(pitch)) return Result::InvalidParam;
    // Plus infinity becomes normal speed, 1; minus infinity and other negatives become 0.
    s->pitch = std::isinf(pitch) && pitch > 0 ? 1.0f : std::max(0.0f, pitch);
    return Result::Ok;
}

float EventInstance::pitch() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s ? s->pitch : 0.0f;
}

Result EventInstance::setVolume(float volume) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    // Stricter than setPitch: infinities are refused along with NaN. There is no upper limit, so 2
    // is stored as 2.
    if (!std::isfinite(volume)) return Result::InvalidParam;
    s->volume = std::max(0.0f, volume);
    return Result::Ok;
}

float EventInstance::volume() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s ? s->volume : 0.0f;
}

Result EventInstance::setPaused(bool paused) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    s->paused = paused;
    return Result::Ok;
}

bool EventInstance::paused() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s && s->paused;
}

Result EventInstance::setTimelinePosition(int milliseconds) const {
    if (!AudioState::instance(*this)) return Result::InvalidHandle;
    // The handle is checked first, so a released instance reports InvalidHandle even for a
    // negative position.
    if (milliseconds < 0) return Result::InvalidParam;
    AudioState::find(system_)->setPosition(index_, milliseconds);
    return Result::Ok;
}

int EventInstance::timelinePosition() const {
    const InstanceSlot* s = AudioState::readable(*this);
    // The position is fractional. The small offset keeps rounding error from losing a millisecond:
    // 249.9999999 reads as 250, while 249.5 still reads as 249.
    return s ? static_cast<int>(std::floor(s->position + 1e-6)) : 0;
}

Result EventInstance::triggerCue() const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    // A held timeline resumes at once, and sustainPassed records that the point is behind it. In
    // any other state but Stopped the cue is remembered in a flag, so several early cues count as
    // one. When stopped, the cue is dropped, yet the result is Ok.
    if (s->state == PlaybackState::Sustaining) {
        s->state = PlaybackState::Playing;
        s->sustainPassed = true;
    } else if (s->state != PlaybackState::Stopped) {
        s->cueArmed = true;
    }
    return Result::Ok;
}

Result EventInstance::setProperty(int index, float value) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    if (index < 0 || index >= eventPropertyCount || std::isnan(value)) return Result::InvalidParam;
    // Every negative is stored as -1, the mark for "not set": -3 becomes -1, while 0 is a real
    // override.
    s->properties[index] = value < 0 ? -1.0f : value;
    return Result::Ok;
}

float EventInstance::property(int index) const {
    const InstanceSlot* s = AudioState::readable(*this);
    if (!s || index < 0 || index >= eventPropertyCount) return -1;
    if (s->properties[index] >= 0) return s->properties[index];
    // Only the two distances have a value of the event's own to fall back on; other unset
    // properties read -1.
    if (index == static_cast<int>(EventProperty::MinimumDistance)) return s->event->minDistance;
    if (index == static_cast<int>(EventProperty::MaximumDistance)) return s->event->maxDistance;
    return -1;
}

Result EventInstance::set3DAttributes(const Attributes3D& attributes) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    s->attributes = attributes;
    // Both links are dropped along with the flag, so the position just written is no longer tied
    // to a transform or body.
    s->attached = false;
    s->follow.reset();
    s->body.reset();
    return Result::Ok;
}

Attributes3D EventInstance::attributes3D() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s ? s->attributes : Attributes3D{};
}

Result EventInstance::attachTo(Transform& transform, Component* body) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    s->attached = true;
    s->follow = &transform;
    // Kept apart from the link itself, so a body that has since been destroyed can be told from
    // one never given.
    s->hasBody = body != nullptr;
    s->body = body;
    s->attributes.position = transform.position();
    // Only one position is known at this point, so there is no movement to derive a velocity from.
    // The version stored below belongs to the position just copied.
    s->attributes.velocity = Vector3::zero();
    s->followVersion = transform.version();
    return Result::Ok;
}

Result EventInstance::setCallback(EventCallback callback, CallbackMask mask) const {
    InstanceSlot* s = AudioState::instance(*this);
    if (!s) return Result::InvalidHandle;
    s->callback = std::move(callback);
    // Tests the stored callback because the argument has been moved from. An empty callback forces
    // the mask to 0, whatever was passed.
    s->mask = s->callback ? mask : 0;
    return Result::Ok;
}

float EventInstance::effectiveVolume() const {
    const InstanceSlot* s = AudioState::readable(*this);
    return s ? s->heard : 0.0f;
}

} // namespace engine::audio
