#pragma once
// A playing copy of an event, and the callback it reports to. A handle: index and generation in its
// system's instance table, passed by value; null by default. Every call on a null or destroyed
// instance does nothing and returns InvalidHandle (getters return their default). A released
// instance plays on until it stops and is freed: until then its getters still answer (description,
// state, timeline, parameters...), so its callbacks and whoever tracks it see what it is, while every
// call that would change it returns InvalidHandle as for a destroyed one.

#include "engine/audio/AudioTypes.h"
#include "engine/audio/Sound.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class Transform;
} // namespace engine

namespace engine::audio {

class EventDescription;
class EventInstance;

// What a programmer instrument asks for and is given: its name, the sound, the sub-sound index.
struct ProgrammerSoundProperties {
    std::string name;
    Sound sound;
    int subsoundIndex = -1;
};

// A marker the timeline passed.
struct TimelineMarkerProperties {
    std::string name;
    int position = 0; // milliseconds
};

// The parameters of one callback; only the member of the callback's kind is set.
struct CallbackParameters {
    // CreateProgrammerSound (the callback writes the sound into it) and DestroyProgrammerSound.
    ProgrammerSoundProperties* programmerSound = nullptr;
    // TimelineMarker.
    const TimelineMarkerProperties* marker = nullptr;
    // SoundPlayed and SoundStopped: the sound instrument's name.
    std::string_view soundName;
};

// Called during the system's update with the kind, the instance and the kind's parameters.
using EventCallback = std::function<Result(CallbackType, EventInstance, CallbackParameters&)>;

class EventInstance {
public:
    constexpr EventInstance() = default;

    // True until the instance is released or destroyed (a released one may still be playing, and
    // answers getters until it is freed).
    bool isValid() const;
    // The description the instance was created from; null once freed or destroyed.
    EventDescription description() const;

    // Starts from the timeline's position (0 unless written while stopped); a started instance
    // restarts from 0. The state is Starting until the next update.
    Result start() const;
    // Stops with the event's fade-out (Stopping, then Stopped) or at once.
    Result stop(StopMode mode) const;
    // Frees the instance once it has stopped; later changes to it return InvalidHandle, getters answer
    // until it is freed.
    Result release() const;

    // The playback state; Stopped once freed or destroyed.
    PlaybackState playbackState() const;

    // Sets a parameter by name, clamped to its range; NotFound for an unknown name.
    Result setParameter(std::string_view name, float value) const;
    // Reads a parameter by name into `value`; NotFound for an unknown name.
    Result getParameter(std::string_view name, float* value) const;

    // The timeline's speed factor (negative values are taken as 0; 0 holds the timeline).
    Result setPitch(float pitch) const;
    // The pitch; 0 once freed or destroyed.
    float pitch() const;
    // The instance's own volume factor (negative values are taken as 0).
    Result setVolume(float volume) const;
    // The instance's own volume factor; 0 once freed or destroyed.
    float volume() const;
    // Holds the timeline and silences the instance while set.
    Result setPaused(bool paused) const;
    // The paused flag; false once freed or destroyed.
    bool paused() const;

    // Moves the timeline; instruments before the new position are skipped until the next pass.
    Result setTimelinePosition(int milliseconds) const;
    // The timeline position in whole milliseconds; 0 once freed or destroyed.
    int timelinePosition() const;
    // Lets the timeline pass its sustain point (now when sustaining, else when it gets there).
    Result triggerCue() const;

    // Sets a property by index (see EventProperty); a negative value restores the event's own.
    Result setProperty(int index, float value) const;
    // The property's value (the event's own unless set); -1 when unknown, freed or destroyed.
    float property(int index) const;

    // Places the instance; ends any attachment.
    Result set3DAttributes(const Attributes3D& attributes) const;
    // Where the instance is (as of the latest update when attached); defaults once freed or destroyed.
    Attributes3D attributes3D() const;
    // Makes the 3D attributes follow the transform (and its velocity) at each update; the body, when
    // given, is kept as the physical owner and the attachment ends when either is destroyed.
    Result attachTo(Transform& transform, Component* body = nullptr) const;

    // Registers the callback for the kinds in the mask; an empty callback removes it.
    Result setCallback(EventCallback callback, CallbackMask mask = allCallbacks) const;

    // The volume the output heard at the latest update (0 when silent, freed or destroyed).
    float effectiveVolume() const;

    constexpr bool operator==(const EventInstance&) const = default;

private:
    friend struct AudioState;
    std::uint32_t system_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::audio
