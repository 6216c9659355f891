#pragma once
// Values shared by the audio middleware's API: results, playback states, callback kinds, sound modes,
// event properties, 3D attributes and the read-only records of an event description.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine::audio {

// Outcome of every middleware call; callbacks return one too.
enum class Result {
    Ok,
    EventNotFound, // no loaded event has that path; from a callback: "I give no sound"
    InvalidHandle, // null, released, destroyed or from another system
    InvalidParam,  // a value or index the call cannot take
    NotFound,      // unknown parameter name or audio table key
    FileNotFound,  // no bank file of that name
    FileBad,       // a bank file that does not parse or breaks the format
    AlreadyLoaded, // the bank is loaded already
    NotLoaded,     // the bank is not loaded
};

// A short name of the result, for log lines and test messages.
const char* resultName(Result result);

enum class PlaybackState {
    Playing,
    Sustaining, // held at a sustain point until a cue
    Stopped,
    Starting, // from start() until the next update
    Stopping, // fading out
};

enum class StopMode { AllowFadeOut, Immediate };

// The kinds of instance callback; each is one bit of a CallbackMask.
enum class CallbackType : std::uint32_t {
    Created = 1u << 0,
    Destroyed = 1u << 1,
    Starting = 1u << 2,
    Started = 1u << 3,
    Restarted = 1u << 4,
    Stopped = 1u << 5,
    CreateProgrammerSound = 1u << 6,
    DestroyProgrammerSound = 1u << 7,
    TimelineMarker = 1u << 8,
    SoundPlayed = 1u << 9,
    SoundStopped = 1u << 10,
};

using CallbackMask = std::uint32_t;
inline constexpr CallbackMask allCallbacks = 0xFFFFFFFFu;

// The mask bit of one kind.
constexpr CallbackMask maskOf(CallbackType type) { return static_cast<CallbackMask>(type); }
constexpr CallbackMask operator|(CallbackType a, CallbackType b) { return maskOf(a) | maskOf(b); }
constexpr CallbackMask operator|(CallbackMask a, CallbackType b) { return a | maskOf(b); }

// Flags for sound creation, combined with |. Any combination of the defined bits is accepted.
enum class SoundMode : std::uint32_t {
    Default = 0,
    LoopOff = 1u << 0,
    LoopNormal = 1u << 1,
    CreateStream = 1u << 2,
    CreateSample = 1u << 3,
    CreateCompressedSample = 1u << 4,
    NonBlocking = 1u << 5,
    OpenMemoryPoint = 1u << 6,
};
inline constexpr std::uint32_t soundModeBits = (1u << 7) - 1;

constexpr SoundMode operator|(SoundMode a, SoundMode b) {
    return static_cast<SoundMode>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
// True when every bit of `flag` is set in `mode`.
constexpr bool hasMode(SoundMode mode, SoundMode flag) {
    return (static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

// Event properties by index, as the game addresses them (3 and 4 are the distances).
enum class EventProperty : int {
    ChannelPriority = 0,
    ScheduleDelay = 1,
    ScheduleLookahead = 2,
    MinimumDistance = 3,
    MaximumDistance = 4,
    Cooldown = 5,
};
inline constexpr int eventPropertyCount = 6;

// Position, velocity and orientation in the world, of an instance or of the listener.
struct Attributes3D {
    Vector3 position;
    Vector3 velocity;
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
};

// One parameter of an event: its name, range and default.
struct ParameterDescription {
    std::string name;
    float minimum = 0;
    float maximum = 1;
    float defaultValue = 0;
};

enum class InstrumentKind { Sound, Programmer };

// One instrument on an event's timeline. A programmer instrument's length comes from the sound its
// callback gives, so `length` is 0 for it here.
struct InstrumentDescription {
    InstrumentKind kind = InstrumentKind::Sound;
    std::string name;
    int start = 0;  // milliseconds
    int length = 0; // milliseconds
};

// An entry of a loaded audio table: what a key's recording is.
struct SoundInfo {
    std::string key;
    std::string file;
    int length = 0; // milliseconds
    SoundMode mode = SoundMode::Default;
    int subsoundIndex = -1;
};

} // namespace engine::audio
