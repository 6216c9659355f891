#pragma once
// The registry of every audio event initialised in the scene: stops and releases them all at a scene
// change, sets a parameter, the pitch or the volume on all of them, plays the scene's named global
// sounds, decides whether yield sounds may play, and relays voice lines' subtitle keys.

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Veskal {

class Settings;
class SubtitleController;

class SoundManager : public engine::Component {
    ENGINE_COMPONENT(SoundManager, engine::Component)

    // A named global sound of the scene.
    struct Row {
        ENGINE_RECORD(Row)
        std::string name;
        AudioEvent audioEvent;
        ENGINE_FIELDS(name, audioEvent)
    };

    // A listed event, known by what outlives any copy or move of its record: the record's instance,
    // the component that holds the record (when the record named one) and the listing number the
    // record carries. The registry never reaches the record itself.
    struct Listing {
        std::uint64_t id = 0;
        engine::audio::EventInstance instance;
        engine::Ref<engine::Component> owner;
        // Played through a sound manager: stopping it reports the end of the latest subtitle-only key.
        bool played = false;
    };

    engine::Ref<SubtitleController> _subtitleController;
    std::vector<Row> globalSounds;
    // Every listed event, in order of its first Init. A listing leaves with its record, or as soon as
    // the component that holds the record is destroyed.
    std::vector<Listing> events;
    engine::Ref<Settings> settings;
    // True exactly while a sound started with priority 2 plays.
    bool priorityPlaying = false;
    // The most recently created sound manager; the voice-line callback reports through it.
    static engine::Ref<SoundManager> instance;
    ENGINE_FIELDS(_subtitleController, globalSounds)

    // Replaces the previous sound manager, finds the settings and reloads their file, and initialises
    // the global sounds.
    void awake() override;

    // Lists an event, or brings its listing up to date; one already listed stays listed once.
    void Add(AudioEvent* ev);
    // Stops every listed event at once.
    void Step1();
    // Releases every initialised listed event.
    void Step2();
    // Stops every listed event, letting it fade out.
    void StopAll();
    void SetParameterForAll(const std::string& parameter, float value);
    void SetPitchForAll(float pitch);
    void SetVolumeForAll(float volume);
    // Sets every listed event's volume to the master volume.
    void PresetVolume();
    // The settings' Volume(); 1 (the full master volume) without settings.
    float MasterVolume() const;
    // Plays (unless still playing) the event of every global-sound row named exactly `name`.
    void PlayGlobalSound(const std::string& name);
    // False while a priority sound plays: yield sounds are refused.
    bool CanPlay();
    // Sets priorityPlaying; clearing it also forgets the priority sounds being tracked.
    void SetPriority(bool Priority);
    // The listings whose holder is still alive; the others are forgotten first.
    const std::vector<Listing>& listed();
    // Passes a subtitle key to the linked subtitle controller; nothing when none is linked.
    // The linked subtitle field, else the first one loaded (looked up while missing).
    SubtitleController* Subtitles();
    void ReportSound(const std::string& sound);
    void ReportSoundEnd(const std::string& sound);

private:
    friend struct AudioEvent;
    // Brings the record's listing up to date; false when it has none here.
    bool update(const AudioEvent& ev);
    void remove(std::uint64_t id);
    void stopListed(bool nofade);
    // Priority bookkeeping by instance, so that a sound is tracked while it plays whoever holds it.
    void startedWithPriority(engine::audio::EventInstance playing);
    void startedWithoutPriority(engine::audio::EventInstance playing);
    // Forgets priority sounds that have stopped (or whose instance is gone) and updates priorityPlaying.
    void refreshPriority();

    std::vector<engine::audio::EventInstance> prioritySounds_;
    std::uint64_t lastListing_ = 0;
};

} // namespace Veskal
