#pragma once
// Inside of the audio system: the tables behind the handles and the timeline algorithm. Only the
// audio module's sources include this.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/BankFile.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::audio {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct DescriptionSlot {
    std::shared_ptr<const EventData> data;
    std::string bank;
    std::uint32_t generation = 1;
    bool live = false;
    int instances = 0;
    double end = 0;     // where a non-looping timeline ends: the length and every known instrument end
    double loopEnd = 0; // where a looping timeline starts again
};

struct BankSlot {
    std::string name;
    bool sampleData = false;
    std::vector<std::uint32_t> descriptions;
    StringMap<SoundInfo> table;
};

struct InstrumentState {
    enum Phase : std::uint8_t { Idle, Requested, Active, Done };
    Phase phase = Idle;
    double end = 0;
    ProgrammerSoundProperties props;
};

struct InstanceSlot {
    std::uint32_t generation = 1;
    bool live = false;
    bool released = false;
    bool invalid = false; // its bank went: no call reaches it, it only waits to be freed
    bool freeQueued = false;
    std::shared_ptr<const EventData> event;
    std::uint32_t description = 0;
    std::uint32_t descriptionGeneration = 0;
    double end = 0;
    double loopEnd = 0;

    PlaybackState state = PlaybackState::Stopped;
    double position = 0; // milliseconds
    double fadeLeft = 0; // milliseconds of fade-out still to go
    bool paused = false;
    bool cueArmed = false;
    bool sustainPassed = false;
    float pitch = 1;
    float volume = 1;
    std::vector<float> parameters;
    std::array<float, eventPropertyCount> properties;
    std::vector<InstrumentState> instruments;
    std::vector<std::uint8_t> markerPassed;

    Attributes3D attributes;
    bool attached = false;
    bool hasBody = false;
    Ref<Transform> follow;
    Ref<Component> body;
    std::uint64_t followVersion = 0;

    EventCallback callback;
    CallbackMask mask = 0;
    float heard = 0;
};

struct SoundSlot {
    std::uint32_t generation = 1;
    bool live = false;
    SoundInfo info;
    SoundMode mode = SoundMode::Default;
};

// A callback waiting for the next delivery.
struct PendingCallback {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    CallbackType type = CallbackType::Created;
    int item = -1; // instrument or marker index
    ProgrammerSoundProperties props;
};

struct AudioState {
    std::uint32_t serial = 0;
    bool shutDown = false;

    std::vector<BankSlot> banks;
    std::vector<DescriptionSlot> descriptions{1}; // slot 0 stays empty so that index 0 is never live
    std::vector<std::uint32_t> freeDescriptions;
    StringMap<std::uint32_t> byPath;
    std::unordered_set<std::string> warnedPaths;

    std::vector<InstanceSlot> instances{1};
    std::vector<std::uint32_t> freeInstances;
    int liveInstances = 0;
    std::vector<SoundSlot> sounds{1};
    std::vector<std::uint32_t> freeSounds;
    int liveSounds = 0;

    std::vector<PendingCallback> queue;
    std::vector<PendingCallback> delivering;
    std::vector<Voice> voices;
    Attributes3D listener;
    std::vector<Ref<AudioListener>> listeners; // enabled on active objects, in the order they were enabled
    Ref<AudioListener> placing;                // the one the listener followed in the latest update
    std::uint64_t placingVersion = 0;
    std::unique_ptr<OutputDevice> output;

    // The state of the running engine's audio system when it is the one with this serial.
    static AudioState* find(std::uint32_t serial);

    // Handle resolution: the slot, or null when the handle is stale, released or from elsewhere.
    static InstanceSlot* instance(EventInstance h);
    // The same for reads, which a released instance still answers until it is freed.
    static const InstanceSlot* readable(EventInstance h);
    static DescriptionSlot* description(EventDescription h);
    static SoundSlot* sound(Sound h);
    EventInstance handleOf(std::uint32_t index) const;
    EventDescription descriptionHandle(std::uint32_t index) const;
    Sound soundHandle(std::uint32_t index) const;

    Result loadBank(std::string_view name, bool withSampleData);
    Result unloadBank(std::string_view name);
    BankSlot* bank(std::string_view name);
    std::uint32_t findDescription(std::string_view path, bool warn);
    EventInstance create(std::uint32_t description);
    Result createSound(const SoundInfo& info, SoundMode mode, Sound* out);
    void releaseSound(Sound sound);

    // Timeline operations on one instance slot.
    void start(std::uint32_t i);
    void stop(std::uint32_t i, StopMode mode);
    void setPosition(std::uint32_t i, double milliseconds);
    void finishStop(std::uint32_t i);
    void endInstrument(std::uint32_t i, int k);
    void endAllInstruments(std::uint32_t i);
    void resetTimeline(std::uint32_t i, double from);

    void update(float seconds);
    void placeListener(double milliseconds);
    void advance(std::uint32_t i, double milliseconds);
    void trigger(std::uint32_t i);
    void settle(std::uint32_t i);
    void deliver();
    void dispatch(const PendingCallback& pending);
    void mix();
    void free(std::uint32_t i);
    void post(std::uint32_t i, CallbackType type, int item = -1);
};

} // namespace engine::audio
