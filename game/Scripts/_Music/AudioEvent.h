#pragma once
// One event of the audio middleware behind one event path, held as a record inside the component that
// plays it. Initialising it creates the instance and lists it in the scene's sound registry, which
// keeps the instance, the holding component (see setOwner) and a listing number the record carries,
// never the record's address: a copy starts uninitialised and unlisted, a move hands the listing over,
// and destruction releases the instance (stopping a loop first) and leaves the registry.

#include "engine/audio/EventInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <cstdint>
#include <string>

namespace engine {
class Component;
class Transform;
namespace physics {
class Body2D;
}
} // namespace engine

namespace Veskal {

class SoundManager;

struct AudioEvent {
    ENGINE_RECORD(AudioEvent)

    std::string eventRef;
    std::string eventLabel;
    int priorityl = 0;
    // Set by a priority play and cleared by a plain one or once no priority sound plays; shared by all
    // events.
    static bool priority;
    engine::audio::EventInstance instance;
    // Set by Init, cleared by Release. The registry's Step2 releases the instance without reaching the
    // record, so whether the event is still initialised is CheckInit().
    bool isInitialized = false;
    engine::Ref<SoundManager> SM;
    engine::Ref<engine::physics::Body2D> rb;
    engine::Ref<engine::Transform> trans;
    bool prepare_to_be_released = false;
    // The callback registered on every instance: DialogueEventCallback.
    static engine::audio::EventCallback dialogueCallback;
    // The latest subtitle-only key a voice line announced.
    static std::string sub;
    ENGINE_FIELDS(eventRef, priorityl)

    AudioEvent() = default;
    explicit AudioEvent(std::string eventRef);
    // A copy has the path and priority of the original but no instance and no listing.
    AudioEvent(const AudioEvent& other);
    AudioEvent& operator=(const AudioEvent& other);
    // The moved-to record takes over the instance and the listing; the source is left uninitialised.
    AudioEvent(AudioEvent&& other) noexcept;
    AudioEvent& operator=(AudioEvent&& other) noexcept;
    ~AudioEvent();

    // Creates the instance (releasing one made before), registers the callback, lists the event in the
    // scene's SoundManager (a warning when there is none) and sets eventLabel.
    void Init();
    // Init(), placed at the transform; follows it when its object has a Body2D.
    void Init(engine::Transform& transform);
    // Init(), placed at the transform and following it as the body's sound.
    void Init(engine::Transform& transform, engine::physics::Body2D& body);
    // Init(), placed at a fixed position.
    void Init(engine::Vector3 pos);

    // Starts under the priority rules: -1 uses priorityl, 1 yields to a playing priority sound, 2 is a
    // priority sound. Ignored before Init and once Step1 has run.
    void Play(int playback_priority = -1);
    // Play(-1) only when the instance is stopped; a playing or paused event is left alone.
    void PlayWithNoStopping();
    // Stops (at once when nofade) and reports the end of the latest subtitle-only key to SM, if known.
    void Stop(bool nofade = false);
    // Marks the event as being released (later plays are ignored) and stops it without a report.
    void Step1(bool nofade);
    // Releases the instance; the event is uninitialised until the next Init.
    void Release();

    void SetParameter(const std::string& param, float val);
    void SetPitch(float pitch);
    void SetVolume(float volume);
    // Sets an event property by the middleware's index (3 minimum distance, 4 maximum distance).
    void setProperty(int index, float value);
    // True unless the instance is stopped.
    bool IsPlaying();
    bool IsPaused() const;
    void Pause();
    void unPause();
    // The timeline position in milliseconds.
    int getTime() const;
    void setTime(int time);
    // Lets the timeline pass its sustain point.
    void TriggerCue();
    // Init has run, and neither Release nor the registry's Step2 has released the instance since.
    bool CheckInit() const;
    // Names the component that holds this record: the registry forgets the event as soon as that
    // component is destroyed. A moved record keeps its owner (a container of the owner moved it).
    void setOwner(engine::Component& owner);
    // Places the instance at the kept transform again and re-attaches it to the kept body.
    void CheckPosition();
    // Whether the event behind eventRef is a 3D event; needs no instance.
    bool Is3D() const;
    const std::string& EventRef() const { return eventRef; }
    const std::string& EventName() const { return eventLabel; }
    // The face animation played with this voice line: eventLabel followed by "_ru".
    std::string AnimName() const { return eventLabel + "_ru"; }

    // The one callback of every instance: programmer sounds of voice lines (recording and subtitle key),
    // their destruction (end of the subtitle) and the event's stop (priority bookkeeping).
    static engine::audio::Result DialogueEventCallback(engine::audio::CallbackType type,
                                                       engine::audio::EventInstance eventInstance,
                                                       engine::audio::CallbackParameters& parameters);

private:
    friend class SoundManager;
    // Finds the scene's SoundManager for SM; one warning per event when there is none.
    SoundManager* findManager();
    void placeAt(engine::Vector3 position);
    void takeOver(AudioEvent& other) noexcept;
    // Brings the registry's listing of this record up to date.
    void relist();
    // Releases the instance; one that would not end by itself is stopped first, allowing its fade-out.
    void letGo();
    void drop() noexcept;

    // The registry this record is listed in (not the same as SM, which is only set by a play), and the
    // number of its listing there; 0 when unlisted.
    engine::Ref<SoundManager> registry_;
    std::uint64_t listing_ = 0;
    engine::Ref<engine::Component> owner_;
    bool warnedNoManager_ = false;
};

} // namespace Veskal
