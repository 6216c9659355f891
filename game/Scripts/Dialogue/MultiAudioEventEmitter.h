#pragma once
// A dialogue: voice lines (audio events) played one after the other, started by its trigger or by a
// script. It tells scripts when a line starts, when it moves to the next one and when it is over,
// may block jumps from the present while it plays, lets the player skip the lines that allow it (a
// claim on the shared skip indicator) and keeps its progress in the level checkpoint.

#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Timer.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>
#include <vector>

namespace engine::physics {
class Collider2D;
}

namespace Veskal {

class GameManager;
class UISKIPBUTTON;

class MultiAudioEventEmitter : public LevelObject {
    ENGINE_COMPONENT(MultiAudioEventEmitter, LevelObject)

    using finishCallback = engine::Event<>;
    using switchCallback = engine::Event<int>;

    // The checkpoint record.
    struct MultiAudioEventEmitterParams {
        ENGINE_RECORD(MultiAudioEventEmitterParams)
        bool wasPlayed = false;
        // Seconds until the repeat timer ends; negative once it has ended.
        float timerRemainingTime = 0;
        bool paused = false;
        // The current line's timeline position in milliseconds; kept for the record's readers only.
        int playbackTime = 0;
        bool isPlaying = false;
        int currentSoundNumber = 0;
        int framesFromPlayingStart = 0;
        bool blockedTeleporting = false;
        ENGINE_FIELDS(wasPlayed, timerRemainingTime, paused, playbackTime, isPlaying, currentSoundNumber,
                      framesFromPlayingStart, blockedTeleporting)
    };

    // The lines in playing order, and per line whether the player may skip it.
    std::vector<AudioEvent> audioEvents;
    std::vector<bool> allowSkip;
    bool canBeRepeated = false;
    float reloadTime = 60;
    bool blocksTeleporting = false;
    bool isTrigger = true;
    bool playOnAwake = false;
    finishCallback onStoppedPlaying;
    // Both called with the index of the line that starts.
    switchCallback onSwitchingTrack;
    switchCallback onStartSpecificTrack;
    // The trigger has started the dialogue at least once.
    bool wasPlayed = false;
    Timer timer;
    int soundCount = 0;
    bool isPlaying = false;
    int currentSoundNumber = 0;
    int framesFromPlayingStart = 0;
    engine::Ref<GameManager> gameManager;
    // This dialogue has set the game manager's time-jump block.
    bool blockedTeleporting = false;
    bool initialised = false;
    // A checkpoint was restored this frame: the next update only clears it.
    bool justloaded = false;
    std::string filePath;
    engine::Ref<UISKIPBUTTON> usb;
    // This dialogue holds one claim on the skip indicator.
    bool allowedskip = false;
    ENGINE_FIELDS(audioEvents, allowSkip, canBeRepeated, reloadTime, blocksTeleporting, isTrigger,
                  playOnAwake)

    // Once per component: finds the game manager and, when there is one, initialises the lines at
    // the component's position. Always computes the key; without lines there is none (one warning).
    void Init() override;
    void Save() override;
    void Load() override;
    void update() override;
    void onDestroy() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;

    // Starts at line 0, also over a line that is playing; nothing for a dialogue without lines.
    void Play();
    // Ends the dialogue now (only while playing).
    void Stop();
    // Pause or resume the current line (only while playing).
    void Pause();
    void unPause();
    // The event of line i; null outside the list.
    AudioEvent* GetTrack(int i);
    // The trigger has started it and it is over.
    bool Done() const { return wasPlayed && !isPlaying; }

private:
    // Frames a line is held at least before its end is asked for.
    static constexpr int kMinLineFrames = 6;
    // Plays line n and reports its skip flag.
    void startLine(int n);
    bool skipAllowed(int n) const;
    // Takes or releases this dialogue's claim on the skip indicator.
    void report(bool canskip);
    // The component's own handler of onStoppedPlaying: lifts its time-jump block.
    void stopped();
    // The key before the check against the other dialogues of the scene.
    std::string baseKey() const;
};

} // namespace Veskal
