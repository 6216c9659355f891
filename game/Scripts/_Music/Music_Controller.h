#pragma once
// A level's music: tracks and snapshots (mixer states, plain audio events) addressed by index, with
// named parameters per track. The stage controllers, the level scripts and the music triggers drive it.

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <functional>
#include <string>
#include <vector>

namespace Veskal {

class Music_Controller : public LevelObject {
    ENGINE_COMPONENT(Music_Controller, LevelObject)

    std::vector<AudioEvent> _tracks;
    std::vector<AudioEvent> _snapshots;
    // The festival level's variant: a coin flip may replace track 4 by trumuz.
    bool Fest = false;
    AudioEvent trumuz;
    // Runs once the controller has initialised.
    engine::Event<> onInit;
    int _playingsnap = -1;
    ENGINE_FIELDS(_tracks, _snapshots, Fest, trumuz)

    // The festival's coin flip, then every track and snapshot initialised, then the onInit listeners.
    void Init() override;
    // Whether Init has run.
    bool Initialised() const { return initialised_; }
    // Runs `action` now when the controller has initialised, else once right after its Init (after
    // the listeners added before), so what the boy does before the level initialises is not lost.
    void WhenInitialised(std::function<void()> action, const engine::Object* owner);

    // The track's event; null outside 0..count-1.
    AudioEvent* getTrack(int n);
    // Plays track n with priority -1; ignored outside the list.
    void PlayTrack(int n);
    // Stops track n letting it fade out; ignored outside the list.
    void StopTrack(int n);
    // Stops every snapshot with fade-out, then plays snapshot n (restarting it when it plays); ignored
    // outside the list.
    void PlaySnap(int n);
    int CurrentSnapshot() const { return _playingsnap; }
    // Sets the named parameter on track n; ignored outside the list.
    void SetParameter(int n, const std::string& param, float value);

    // Releases the instances the scene change has not released already.
    void onDestroy() override;

private:
    bool initialised_ = false;
};

} // namespace Veskal
