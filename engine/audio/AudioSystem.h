#pragma once
// The audio middleware: banks of events, instances of them, audio tables for programmer sounds, the
// listener and the output. Runs on the unscaled frame step. Callbacks are queued and delivered only
// inside update(), which the engine calls in the audio step of every frame.

#include "engine/audio/AudioTypes.h"
#include "engine/audio/EventDescription.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/OutputDevice.h"
#include "engine/audio/Sound.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioListener;
struct AudioState;

class AudioSystem : public System {
public:
    // Created by the engine (one per engine); loads the banks marked "loadAtStart".
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The audio system of the running engine, or null when no engine runs.
    static AudioSystem* current();

    // Loads data/audio/banks/<name>.json, optionally with its sample data. FileNotFound or FileBad (with
    // a log line naming the file and the place) leave nothing loaded; AlreadyLoaded changes nothing
    // but still loads the sample data when asked.
    Result loadBank(std::string_view name, bool withSampleData = false);
    // Unloads a bank: its instances stop at once and become invalid, its descriptions and table go.
    Result unloadBank(std::string_view name);
    bool isBankLoaded(std::string_view name) const;
    // Loads or drops a loaded bank's sample data; NotLoaded for a bank that is not loaded.
    Result loadSampleData(std::string_view name);
    Result unloadSampleData(std::string_view name);
    bool sampleDataLoaded(std::string_view name) const;
    // Names of the loaded banks in load order.
    std::vector<std::string> loadedBanks() const;

    // The description of an event or snapshot by path; EventNotFound (one warning per path) when no
    // loaded bank has it.
    Result getEvent(std::string_view path, EventDescription* out);
    // Creates an instance by path; an invalid instance (one warning per path) when there is no such event.
    EventInstance createInstance(std::string_view path);

    // Looks a key up in the loaded audio tables (banks in load order); NotFound when absent.
    Result getSoundInfo(std::string_view key, SoundInfo* out) const;
    // Creates a sound from a table entry with the entry's mode and `mode` combined; InvalidParam for an
    // entry that names no file or for unknown mode bits.
    Result createSound(const SoundInfo& info, SoundMode mode, Sound* out);

    // The listener every 3D event is heard from. While an AudioListener is in the scene, the next
    // update puts the listener back at it (see AudioListener.h).
    void setListenerAttributes(const Attributes3D& attributes);
    const Attributes3D& listenerAttributes() const;
    // AudioListener components register while enabled on an active object.
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    // Advances every instance by `seconds` of real time, delivers the queued callbacks and mixes.
    // The engine calls it with the unscaled frame step; tests and benchmarks may call it directly.
    void update(float seconds);

    // Replaces the output device (the null output by default); null is ignored.
    void setOutput(std::unique_ptr<OutputDevice> output);
    // The device the mixed voices go to.
    OutputDevice& output();
    // The output as the null device, or null when another device is set.
    const NullOutput* nullOutput() const;

    // Instances that exist (released ones until freed) and sounds not yet released.
    int instanceCount() const;
    int soundCount() const;

    // The engine's audio step: update() with the unscaled frame step.
    void audio() override;
    // Stops delivering callbacks; calls made while the objects are torn down still get answers.
    void shutdown() override;

private:
    friend struct AudioState;
    std::unique_ptr<AudioState> state_;
};

} // namespace engine::audio
