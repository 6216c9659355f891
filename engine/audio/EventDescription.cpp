/*
 * Answers questions about an event by looking its handle up in the owning system's table on each
 * call, so the handle itself caches nothing. Most getters go through dataOf and turn a null result
 * into a neutral value; bankName and instanceCount read the table slot instead, as those facts are
 * kept there. createInstance is the one call here that changes the system.
 */
#include "engine/audio/EventDescription.h"

#include "engine/audio/AudioState.h"

namespace engine::audio {
namespace {
// The slot keeps ownership of the data, so the pointer is meant for use within the calling method
// and not for storing.
const EventData* dataOf(EventDescription h) {
    const DescriptionSlot* d = AudioState::description(h);
    return d ? d->data.get() : nullptr;
}
} // namespace

bool EventDescription::isValid() const { return dataOf(*this) != nullptr; }

std::string EventDescription::path() const {
    const EventData* e = dataOf(*this);
    return e ? e->path : std::string();
}

std::string EventDescription::bankName() const {
    const DescriptionSlot* d = AudioState::description(*this);
    return d ? d->bank : std::string();
}

bool EventDescription::is3D() const {
    const EventData* e = dataOf(*this);
    return e && e->is3D;
}

// False also for an invalid handle, so false alone does not prove that the event sustains or
// loops.
bool EventDescription::isOneShot() const {
    const EventData* e = dataOf(*this);
    return e && e->oneShot();
}

bool EventDescription::isSnapshot() const {
    const EventData* e = dataOf(*this);
    return e && e->snapshot;
}

bool EventDescription::isLooping() const {
    const EventData* e = dataOf(*this);
    return e && e->loop;
}

int EventDescription::length() const {
    const EventData* e = dataOf(*this);
    return e ? e->length : 0;
}

// An invalid handle gives 0, not the bank format's default of 1; maximumDistance does the same.
float EventDescription::minimumDistance() const {
    const EventData* e = dataOf(*this);
    return e ? e->minDistance : 0;
}

float EventDescription::maximumDistance() const {
    const EventData* e = dataOf(*this);
    return e ? e->maxDistance : 0;
}

int EventDescription::sustainPoint() const {
    const EventData* e = dataOf(*this);
    return e ? e->sustain : -1;
}

int EventDescription::fadeOut() const {
    const EventData* e = dataOf(*this);
    return e ? e->fadeOut : 0;
}

int EventDescription::parameterCount() const {
    const EventData* e = dataOf(*this);
    return e ? static_cast<int>(e->parameters.size()) : 0;
}

bool EventDescription::parameter(int index, ParameterDescription* out) const {
    const EventData* e = dataOf(*this);
    // The null test must stay first, since the size is read through `e`. On false, `out` is left
    // untouched; a null `out` merely asks whether the index exists.
    if (!e || index < 0 || index >= static_cast<int>(e->parameters.size())) return false;
    if (out) *out = e->parameters[index];
    return true;
}

bool EventDescription::parameter(std::string_view name, ParameterDescription* out) const {
    const EventData* e = dataOf(*this);
    if (!e) return false;
    // Exact, case-sensitive match in bank order; with duplicate names the first one wins.
    for (const ParameterDescription& p : e->parameters) {
        if (p.name != name) continue;
        if (out) *out = p;
        return true;
    }
    return false;
}

int EventDescription::instrumentCount() const {
    const EventData* e = dataOf(*this);
    return e ? static_cast<int>(e->instruments.size()) : 0;
}

bool EventDescription::instrument(int index, InstrumentDescription* out) const {
    const EventData* e = dataOf(*this);
    if (!e || index < 0 || index >= static_cast<int>(e->instruments.size())) return false;
    if (out) *out = e->instruments[index];
    return true;
}

Result EventDescription::createInstance(EventInstance* out) const {
    AudioState* state = AudioState::find(system_);
    // Cleared before the handle check, so a failed call leaves a null instance and not the
    // caller's old one.
    if (out) *out = EventInstance{};
    if (!state || !AudioState::description(*this)) return Result::InvalidHandle;
    // create receives only the index, without the generation, so the handle has to be checked
    // beforehand.
    const EventInstance created = state->create(index_);
    if (out) *out = created;
    return Result::Ok;
}

int EventDescription::instanceCount() const {
    const DescriptionSlot* d = AudioState::description(*this);
    return d ? d->instances : 0;
}

} // namespace engine::audio
