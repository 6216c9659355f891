#pragma once
// An event (or snapshot) of a loaded bank, by path. A handle: index and generation in its system's
// description table, passed by value; it reads as invalid once its bank is unloaded.

#include "engine/audio/AudioTypes.h"
#include "engine/audio/EventInstance.h"

#include <cstdint>
#include <string>

namespace engine::audio {

class EventDescription {
public:
    constexpr EventDescription() = default;

    // True while its bank is loaded in the running audio system.
    bool isValid() const;
    // The event's path ("event:/..." or "snapshot:/..."); empty when invalid.
    std::string path() const;
    // The bank it came from; empty when invalid.
    std::string bankName() const;

    // Whether its instances are placed in the world and heard by distance.
    bool is3D() const;
    // True when it stops by itself at its end (no sustain point, no loop).
    bool isOneShot() const;
    // Whether it is a snapshot (a mix state that scales every event while active).
    bool isSnapshot() const;
    // Whether its timeline starts again from 0 at its end.
    bool isLooping() const;
    // The timeline length in milliseconds as written in the bank.
    int length() const;
    // The 3D rolloff distances: full volume up to the minimum, silent from the maximum.
    float minimumDistance() const;
    float maximumDistance() const;
    // The sustain point in milliseconds, or -1 when it has none.
    int sustainPoint() const;
    // The fade-out time of a stop that allows it, in milliseconds.
    int fadeOut() const;

    // How many parameters it has; 0 when invalid.
    int parameterCount() const;
    // The parameter at `index` (0..count-1); false when out of range or invalid.
    bool parameter(int index, ParameterDescription* out) const;
    // The parameter with that name; false when unknown or invalid.
    bool parameter(std::string_view name, ParameterDescription* out) const;

    // How many timeline instruments it has; 0 when invalid.
    int instrumentCount() const;
    // The timeline instrument at `index`, in bank order; false when out of range or invalid.
    bool instrument(int index, InstrumentDescription* out) const;

    // Creates an instance (Stopped); InvalidHandle when the description is invalid.
    Result createInstance(EventInstance* out) const;
    // How many instances of it exist (released ones included until they are freed).
    int instanceCount() const;

    constexpr bool operator==(const EventDescription&) const = default;

private:
    friend struct AudioState;
    std::uint32_t system_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::audio
