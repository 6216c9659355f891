#include "game/Scripts/Managers/SoundManager.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/UI/SubtitleController.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(SoundManager)

engine::Ref<SoundManager> SoundManager::instance;

SoundManager::~SoundManager() {
    // Its own rows are destroyed after this body and must not reach back into the list being torn
    // down; events elsewhere find the registry gone the same way.
    invalidate();
}

void SoundManager::awake() {
    if (SoundManager* previous = instance.get(); previous && previous != this)
        engine::destroyImmediate(*previous);
    instance = this;
    settings = engine::findObjectOfType<Settings>();
    for (Row& row : globalSounds)
        row.audioEvent.Init();
}

void SoundManager::Add(AudioEvent* ev) {
    if (!ev) return;
    ev->registry_ = this;
    if (std::find(events.begin(), events.end(), ev) == events.end()) events.push_back(ev);
}

void SoundManager::remove(const AudioEvent* ev) {
    std::erase(events, ev);
}

void SoundManager::replace(AudioEvent* from, AudioEvent* to) {
    std::replace(events.begin(), events.end(), from, to);
}

void SoundManager::Step1() {
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i]->Stop(true);
}

void SoundManager::Step2() {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i]->isInitialized) events[i]->Release();
}

void SoundManager::StopAll() {
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i]->Stop(false);
}

void SoundManager::SetParameterForAll(const std::string& parameter, float value) {
    for (AudioEvent* ev : events)
        ev->SetParameter(parameter, value);
}

void SoundManager::SetPitchForAll(float pitch) {
    for (AudioEvent* ev : events)
        ev->SetPitch(pitch);
}

void SoundManager::SetVolumeForAll(float volume) {
    for (AudioEvent* ev : events)
        ev->SetVolume(volume);
}

void SoundManager::PresetVolume() {
    SetVolumeForAll(MasterVolume());
}

float SoundManager::MasterVolume() const {
    const Settings* s = settings.get();
    return s ? s->volume : 0.0f;
}

void SoundManager::PlayGlobalSound(const std::string& name) {
    for (Row& row : globalSounds)
        if (row.name == name) row.audioEvent.PlayWithNoStopping();
}

bool SoundManager::CanPlay() {
    refreshPriority();
    return !priorityPlaying;
}

void SoundManager::SetPriority(bool Priority) {
    priorityPlaying = Priority;
    if (!Priority) prioritySounds_.clear();
}

void SoundManager::ReportSound(const std::string& sound) {
    if (SubtitleController* sc = _subtitleController.get()) sc->ReportSound(sound);
}

void SoundManager::ReportSoundEnd(const std::string& sound) {
    if (SubtitleController* sc = _subtitleController.get()) sc->ReportSoundEnd(sound);
}

void SoundManager::startedWithPriority(engine::audio::EventInstance playing) {
    if (std::find(prioritySounds_.begin(), prioritySounds_.end(), playing) == prioritySounds_.end())
        prioritySounds_.push_back(playing);
    priorityPlaying = true;
}

void SoundManager::startedWithoutPriority(engine::audio::EventInstance playing) {
    if (std::erase(prioritySounds_, playing) == 0) return;
    refreshPriority();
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
    if (!prioritySounds_.empty()) return;
    priorityPlaying = false;
    AudioEvent::priority = false;
}

} // namespace Veskal
