/*
 * Takes one sound event from creation to release. Init creates the instance and lists the record,
 * Play starts it under the priority rules, and Release or drop lets it go, so Init has to come
 * before Play. The middleware answers through one static callback that receives an instance but no
 * record, so it reports to SoundManager::instance instead. The priority flag and the latest
 * subtitle-only key in sub are shared by all records: the callback writes sub, and Stop reports it
 * as ended.
 */
#include "game/Scripts/_Music/AudioEvent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

using namespace engine::audio;

bool AudioEvent::priority = false;
EventCallback AudioEvent::dialogueCallback;
std::string AudioEvent::sub;

namespace {

// "a/b/step" gives "step"; a path without a slash comes back whole, and one ending in a slash
// gives an empty string.
std::string afterLastSlash(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

AudioEvent::AudioEvent(std::string eventRef) : eventRef(std::move(eventRef)) {}

// The handle and the listing stay with the original, so two records never release the same
// instance.
AudioEvent::AudioEvent(const AudioEvent& other)
    : eventRef(other.eventRef), eventLabel(other.eventLabel), priorityl(other.priorityl) {}

// drop runs before the new path is taken, so the old instance is let go and unlisted first. The
// target keeps its own owner_.
AudioEvent& AudioEvent::operator=(const AudioEvent& other) {
    if (this == &other) return *this;
    drop();
    eventRef = other.eventRef;
    eventLabel = other.eventLabel;
    priorityl = other.priorityl;
    return *this;
}

AudioEvent::AudioEvent(AudioEvent&& other) noexcept { takeOver(other); }

AudioEvent& AudioEvent::operator=(AudioEvent&& other) noexcept {
    if (this == &other) return *this;
    drop();
    takeOver(other);
    return *this;
}

AudioEvent::~AudioEvent() { drop(); }

// The caller must have dropped its own instance before this, as the handle is simply overwritten.
// The listing number moves along with the handle, and clearing both in the source leaves its
// destructor nothing to release or unlist.
void AudioEvent::takeOver(AudioEvent& other) noexcept {
    eventRef = std::move(other.eventRef);
    eventLabel = std::move(other.eventLabel);
    priorityl = other.priorityl;
    instance = other.instance;
    isInitialized = other.isInitialized;
    SM = other.SM;
    rb = other.rb;
    trans = other.trans;
    prepare_to_be_released = other.prepare_to_be_released;
    warnedNoManager_ = other.warnedNoManager_;
    registry_ = other.registry_;
    listing_ = other.listing_;
    owner_ = other.owner_;
    other.instance = {};
    other.isInitialized = false;
    other.registry_.reset();
    other.listing_ = 0;
}

void AudioEvent::relist() {
    if (SoundManager* r = registry_.get()) r->update(*this);
}

bool AudioEvent::CheckInit() const {
    // A handle that no longer answers as valid was released (or lost with its bank); a null one is an
    // Init that found no event, which still counts as initialised.
    return isInitialized && (instance == EventInstance{} || instance.isValid());
}

void AudioEvent::setOwner(engine::Component& owner) {
    owner_ = &owner;
    relist();
}

void AudioEvent::letGo() {
    // Nobody could stop a released loop or a sound held at its sustain point any more.
    if (!instance.description().isOneShot()) instance.stop(StopMode::AllowFadeOut);
    // The stop above has to come first, because Release clears the handle.
    Release();
}

// An instance the registry has already released fails CheckInit and is not released again, but the
// listing is still removed.
void AudioEvent::drop() noexcept {
    if (CheckInit()) letGo();
    if (SoundManager* r = registry_.get()) r->remove(listing_);
    registry_.reset();
    listing_ = 0;
}

SoundManager* AudioEvent::findManager() {
    SoundManager* found = engine::findObjectOfType<SoundManager>();
    if (!found && !warnedNoManager_) {
        warnedNoManager_ = true;
        engine::Log::warning("[AudioEvent] no SoundManager in the loaded scenes; '" + eventRef +
                             "' plays but is not registered");
    }
    return found;
}

void AudioEvent::Init() {
    dialogueCallback = &AudioEvent::DialogueEventCallback;
    SoundManager* manager = findManager();
    // A second Init must not leave the first instance behind unreleased.
    if (CheckInit()) letGo();
    AudioSystem* audio = AudioSystem::current();
    // Without an audio system the handle stays null, yet the event counts as initialised below.
    instance = audio ? audio->createInstance(eventRef) : EventInstance{};
    instance.setCallback(dialogueCallback, allCallbacks);
    isInitialized = true;
    // When another manager is found than the one holding the listing, the old listing is removed
    // before the new one is made. When none is found, the event stays with its old registry, and
    // relist passes on the new instance.
    if (SoundManager* old = registry_.get(); manager && old && old != manager) old->remove(listing_);
    if (manager)
        manager->Add(this);
    else
        relist();
    eventLabel = afterLastSlash(eventRef);
}

void AudioEvent::placeAt(engine::Vector3 position) {
    Attributes3D attributes;
    attributes.position = position;
    instance.set3DAttributes(attributes);
}

void AudioEvent::Init(engine::Transform& transform) {
    Init();
    placeAt(transform.position());
    trans = &transform;
    rb = transform.gameObject().getComponent<engine::physics::Body2D>();
    // Without a body the instance is not attached. It still gets a fresh position at each Play,
    // because trans is kept and Play calls CheckPosition.
    if (engine::physics::Body2D* body = rb.get()) instance.attachTo(transform, body);
}

void AudioEvent::Init(engine::Transform& transform, engine::physics::Body2D& body) {
    Init();
    placeAt(transform.position());
    instance.attachTo(transform, &body);
    trans = &transform;
    rb = &body;
}

void AudioEvent::Init(engine::Vector3 pos) {
    Init();
    placeAt(pos);
    // Clearing both references keeps CheckPosition from moving the sound back to a transform given
    // to an earlier Init.
    trans.reset();
    rb.reset();
}

// The starting order matters: position first, then the manager, then the priority decision, and
// the start itself last. A priority of 1 may be refused and leaves the shared flag as it is, 2
// sets the flag, and other values clear it.
void AudioEvent::Play(int playback_priority) {
    if (!CheckInit() || prepare_to_be_released) return;
    CheckPosition();
    if (!SM) {
        SM = findManager();
        relist();
    }
    SoundManager* manager = SM.get();
    // With priorityl at 1, Play() gives 1 and may be refused, while Play(0) gives 0 and starts
    // regardless of a priority sound.
    const int p = playback_priority == -1 ? priorityl : playback_priority;
    if (p == 1) {
        if (manager && !manager->CanPlay()) return;
    } else if (p == 2) {
        if (manager) manager->startedWithPriority(instance);
        priority = true;
    } else {
        priority = false;
    }
    if (p != 2 && manager) manager->startedWithoutPriority(instance);
    instance.start();
}

void AudioEvent::PlayWithNoStopping() {
    if (instance.playbackState() == PlaybackState::Stopped) Play(-1);
}

void AudioEvent::Stop(bool nofade) {
    if (!CheckInit()) return;
    instance.stop(nofade ? StopMode::Immediate : StopMode::AllowFadeOut);
    // SM is filled in by a play, so stopping an event that has not been played reports nothing.
    if (SoundManager* manager = SM.get()) manager->ReportSoundEnd(sub);
}

void AudioEvent::Step1(bool nofade) {
    // The mark is set even when there is no instance, and Init does not clear it.
    prepare_to_be_released = true;
    if (CheckInit()) instance.stop(nofade ? StopMode::Immediate : StopMode::AllowFadeOut);
}

// The handle is emptied after the release so that later calls cannot reach the old instance, and
// relist then tells the registry.
void AudioEvent::Release() {
    instance.release();
    instance = {};
    isInitialized = false;
    relist();
}

void AudioEvent::SetParameter(const std::string& param, float val) { instance.setParameter(param, val); }

void AudioEvent::SetPitch(float pitch) { instance.setPitch(pitch); }

void AudioEvent::SetVolume(float volume) { instance.setVolume(volume); }

void AudioEvent::setProperty(int index, float value) { instance.setProperty(index, value); }

// Asking has a side effect: when the instance is stopped, the manager is told to bring its
// priority state up to date.
bool AudioEvent::IsPlaying() {
    if (instance.playbackState() != PlaybackState::Stopped) return true;
    if (SoundManager* manager = SM.get()) manager->refreshPriority();
    return false;
}

bool AudioEvent::IsPaused() const { return instance.paused(); }

void AudioEvent::Pause() { instance.setPaused(true); }

void AudioEvent::unPause() { instance.setPaused(false); }

int AudioEvent::getTime() const { return instance.timelinePosition(); }

void AudioEvent::setTime(int time) { instance.setTimelinePosition(time); }

void AudioEvent::TriggerCue() { instance.triggerCue(); }

void AudioEvent::CheckPosition() {
    engine::Transform* t = trans.get();
    // An event placed at a fixed position has no transform and keeps its place.
    if (!t) return;
    placeAt(t->position());
    if (engine::physics::Body2D* body = rb.get()) instance.attachTo(*t, body);
}

bool AudioEvent::Is3D() const {
    AudioSystem* audio = AudioSystem::current();
    EventDescription description;
    return audio && audio->getEvent(eventRef, &description) == Result::Ok && description.is3D();
}

Result AudioEvent::DialogueEventCallback(CallbackType type, EventInstance eventInstance,
                                         CallbackParameters& parameters) {
    // A callback may outlive the scene that played the event: then nothing is reported.
    SoundManager* manager = SoundManager::instance.get();
    switch (type) {
    case CallbackType::CreateProgrammerSound: {
        ProgrammerSoundProperties* props = parameters.programmerSound;
        if (!props) return Result::Ok;
        std::string key = props->name;
        // This test must come before the one for SUBTITLE, since the end marker of a subtitle-only
        // key contains both parts and would otherwise start the line again.
        if (contains(key, "_EndSub")) {
            // The marker is 7 characters long and is expected at the end: "door_EndSub" has 11
            // characters and is cut to 4, leaving "door".
            key.resize(key.size() >= 7 ? key.size() - 7 : 0);
            if (manager) manager->ReportSoundEnd(key);
            return Result::EventNotFound;
        }
        if (contains(key, "SUBTITLE")) {
            if (manager) {
                // The key is remembered because Stop has no other way to know which subtitle to
                // end.
                sub = key;
                manager->ReportSound(key);
            }
            return Result::EventNotFound;
        }
        // A programmer sound without a name uses the last part of its event's path as the key. The
        // destruction case below does the same, so that start and end report the same key.
        if (key.empty()) key = afterLastSlash(eventInstance.description().path());
        // The subtitle shows even when the recording turns out to be missing.
        if (manager) manager->ReportSound(key);
        AudioSystem* audio = AudioSystem::current();
        SoundInfo info;
        if (!audio || audio->getSoundInfo(key, &info) != Result::Ok) return Result::Ok;
        Sound sound;
        if (audio->createSound(
                info, SoundMode::LoopNormal | SoundMode::CreateCompressedSample | SoundMode::NonBlocking,
                &sound) != Result::Ok)
            return Result::Ok;
        // The sound now belongs to the properties and is released in the DestroyProgrammerSound
        // case.
        props->sound = sound;
        props->subsoundIndex = info.subsoundIndex;
        return Result::Ok;
    }
    case CallbackType::DestroyProgrammerSound: {
        ProgrammerSoundProperties* props = parameters.programmerSound;
        if (!props) return Result::Ok;
        props->sound.release();
        std::string key = props->name;
        // Subtitle-only keys are not ended here; their end comes from an "_EndSub" marker or from
        // Stop.
        if (contains(key, "SUBTITLE")) return Result::Ok;
        if (key.empty()) key = afterLastSlash(eventInstance.description().path());
        if (manager) manager->ReportSoundEnd(key);
        return Result::Ok;
    }
    case CallbackType::Stopped:
        // The sound that stopped may have been a priority one, so the manager checks again.
        if (manager) manager->refreshPriority();
        return Result::Ok;
    default: return Result::Ok;
    }
}

} // namespace Veskal
