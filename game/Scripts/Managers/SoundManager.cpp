/*
 * Keeps a list of sound events so that whole groups can be stopped, released or adjusted at once,
 * and tracks which priority sounds are still playing. Add registers an event under a number, and
 * update copies its instance, owner and played state into the listing, so bulk calls work on these
 * copies and not on the event. Starts with and without priority maintain a second list, from which
 * CanPlay gets its answer. Sound reports are passed on to the subtitle controller.
 */
#include "game/Scripts/Managers/SoundManager.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/UI/SubtitleController.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(SoundManager)

engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::awake() {
    if (SoundManager* previous = instance.get(); previous && previous != this)
        engine::destroyImmediate(*previous);
    instance = this;
    settings = engine::findObjectOfType<Settings>();
    // Each scene brings the stored languages back (Settings starts with the English lines).
    if (Settings* s = settings.get()) s->LoadGData();
    for (Row& row : globalSounds) {
        row.audioEvent.setOwner(*this);
        row.audioEvent.Init();
    }
}

void SoundManager::Add(AudioEvent* ev) {
    if (!ev) return;
    // An event already listed here is refreshed in place. If its listing has been dropped
    // meanwhile, update returns false and the event gets a new number.
    if (ev->registry_ == this && update(*ev)) return;
    ev->registry_ = this;
    ev->listing_ = ++lastListing_;
    events.push_back({ev->listing_, {}, {}, false});
    update(*ev);
}

bool SoundManager::update(const AudioEvent& ev) {
    auto it =
        std::find_if(events.begin(), events.end(), [&](const Listing& l) { return l.id == ev.listing_; });
    if (it == events.end()) return false;
    // An event that fails CheckInit is listed with an empty handle, so no old instance stays
    // reachable through the listing.
    it->instance = ev.CheckInit() ? ev.instance : engine::audio::EventInstance{};
    it->owner = ev.owner_;
    it->played = static_cast<bool>(ev.SM);
    return true;
}

void SoundManager::remove(std::uint64_t id) {
    std::erase_if(events, [&](const Listing& l) { return l.id == id; });
}

// A listing goes when its owner was once set but no longer resolves; one that never had an owner
// has a null id and stays.
const std::vector<SoundManager::Listing>& SoundManager::listed() {
    // A destroyed holder's records are freed only at the end of the frame: until then they are not
    // reached through it.
    std::erase_if(events, [](const Listing& l) { return !l.owner.id().isNull() && !l.owner; });
    return events;
}

void SoundManager::stopListed(bool nofade) {
    const engine::audio::StopMode mode =
        nofade ? engine::audio::StopMode::Immediate : engine::audio::StopMode::AllowFadeOut;
    for (const Listing& l : listed()) {
        // Listings with an empty handle, such as those emptied by Step2, are neither stopped nor
        // reported as ended.
        if (l.instance == engine::audio::EventInstance{}) continue;
        l.instance.stop(mode);
        if (l.played) ReportSoundEnd(AudioEvent::sub);
    }
}

void SoundManager::Step1() { stopListed(true); }

void SoundManager::Step2() {
    // Called for its pruning alone: the loop needs the modifiable list. The listings stay with
    // empty handles, so a later update can fill them again.
    listed();
    for (Listing& l : events) {
        l.instance.release();
        l.instance = {};
    }
}

void SoundManager::StopAll() { stopListed(false); }

void SoundManager::SetParameterForAll(const std::string& parameter, float value) {
    for (const Listing& l : listed()) l.instance.setParameter(parameter, value);
}

void SoundManager::SetPitchForAll(float pitch) {
    for (const Listing& l : listed()) l.instance.setPitch(pitch);
}

void SoundManager::SetVolumeForAll(float volume) {
    for (const Listing& l : listed()) l.instance.setVolume(volume);
}

void SoundManager::PresetVolume() { SetVolumeForAll(MasterVolume()); }

float SoundManager::MasterVolume() const {
    const Settings* s = settings.get();
    return s ? s->Volume() : 1.0f;
}

void SoundManager::PlayGlobalSound(const std::string& name) {
    for (Row& row : globalSounds)
        if (row.name == name) row.audioEvent.PlayWithNoStopping();
}

bool SoundManager::CanPlay() {
    // A priority sound may have ended since the last call, so the flag is brought up to date
    // before it is read.
    refreshPriority();
    return !priorityPlaying;
}

void SoundManager::SetPriority(bool Priority) {
    // Setting true adds no instance, and refreshPriority leaves the flag alone while the list is
    // empty, so it holds until SetPriority(false) or until a later priority sound has ended.
    priorityPlaying = Priority;
    if (!Priority) prioritySounds_.clear();
}

SubtitleController* SoundManager::Subtitles() {
    // The subtitle field lives with the boy's interface in "Character", which a level's data cannot
    // name: without a link the first one loaded is taken.
    if (!_subtitleController) _subtitleController = engine::findObjectOfType<SubtitleController>();
    return _subtitleController.get();
}

void SoundManager::ReportSound(const std::string& sound) {
    if (SubtitleController* sc = Subtitles()) sc->ReportSound(sound);
}

void SoundManager::ReportSoundEnd(const std::string& sound) {
    if (SubtitleController* sc = Subtitles()) sc->ReportSoundEnd(sound);
}

void SoundManager::startedWithPriority(engine::audio::EventInstance playing) {
    if (std::find(prioritySounds_.begin(), prioritySounds_.end(), playing) == prioritySounds_.end())
        prioritySounds_.push_back(playing);
    priorityPlaying = true;
}

void SoundManager::startedWithoutPriority(engine::audio::EventInstance playing) {
    // An instance that was not in the priority list changes nothing. With A and B listed,
    // restarting A without priority keeps the flag set while B still plays.
    if (std::erase(prioritySounds_, playing) == 0) return;
    refreshPriority();
    // If the erase above removed the last entry, refreshPriority returned early without touching
    // the flags, so they are cleared here.
    if (prioritySounds_.empty()) {
        priorityPlaying = false;
        AudioEvent::priority = false;
    }
}

void SoundManager::refreshPriority() {
    if (prioritySounds_.empty()) return;
    std::erase_if(prioritySounds_, [](const engine::audio::EventInstance& i) {
        return i.playbackState() == engine::audio::PlaybackState::Stopped;
    });
    // Both flags drop only when the last priority sound has stopped; one that is still playing
    // keeps them.
    if (!prioritySounds_.empty()) return;
    priorityPlaying = false;
    AudioEvent::priority = false;
}

} // namespace Veskal
