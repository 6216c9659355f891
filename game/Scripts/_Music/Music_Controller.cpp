/*
 * Holds a level's tracks and snapshots and forwards commands to them by index. Init prepares the
 * events, raises initialised_ and then fires onInit, which runs the actions that WhenInitialised
 * queued. The play, stop and parameter methods check only the index, not whether Init has run.
 */
#include "game/Scripts/_Music/Music_Controller.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <memory>

namespace Veskal {

ENGINE_REGISTER(Music_Controller)

namespace {
constexpr int kFestTrack = 4;

bool inside(const std::vector<AudioEvent>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size());
}
} // namespace

void Music_Controller::Init() {
    // This comes before the loops below so that the replacement in slot 4 gets its owner and Init
    // like the other tracks.
    if (Fest && engine::Random::value() > 0.5f) {
        if (inside(_tracks, kFestTrack))
            _tracks[kFestTrack] = trumuz;
        else
            engine::Log::warning("[Music_Controller] '" + name() +
                                 "' has no track 4 for its festival variant; " +
                                 "the tracks stay as they are.");
    }
    for (AudioEvent& t : _tracks) {
        t.setOwner(*this);
        t.Init();
    }
    for (AudioEvent& s : _snapshots) {
        s.setOwner(*this);
        s.Init();
    }
    // Set before the listeners run, so a WhenInitialised call made by one of them acts at once
    // instead of waiting for an event that is already firing.
    initialised_ = true;
    onInit.invoke();
}

void Music_Controller::WhenInitialised(std::function<void()> action, const engine::Object* owner) {
    if (initialised_) {
        action();
        return;
    }
    // The listener needs its token to remove itself, but add returns the token only after the
    // lambda is built, so both reach it through a shared pointer.
    auto token = std::make_shared<engine::EventToken>();
    *token = onInit.add(
        [this, token, action = std::move(action)] {
            onInit.remove(*token);
            action();
        },
        owner);
}

// The pointer leads into _tracks, so it must not be kept across a change of that list's size.
AudioEvent* Music_Controller::getTrack(int n) { return inside(_tracks, n) ? &_tracks[n] : nullptr; }

void Music_Controller::PlayTrack(int n) {
    if (AudioEvent* t = getTrack(n)) t->Play(-1);
}

void Music_Controller::StopTrack(int n) {
    if (AudioEvent* t = getTrack(n)) t->Stop(false);
}

void Music_Controller::PlaySnap(int n) {
    // An index such as -1 also leaves _playingsnap unchanged.
    if (!inside(_snapshots, n)) return;
    for (AudioEvent& s : _snapshots) s.Stop(false);
    _snapshots[n].Play(-1);
    _playingsnap = n;
}

void Music_Controller::SetParameter(int n, const std::string& param, float value) {
    if (AudioEvent* t = getTrack(n)) t->SetParameter(param, value);
}

void Music_Controller::onDestroy() {
    // SoundManager::Step2 may have released them at the scene change already.
    for (AudioEvent& t : _tracks)
        if (t.CheckInit()) t.Release();
    for (AudioEvent& s : _snapshots)
        if (s.CheckInit()) s.Release();
}

} // namespace Veskal
