/*
 * Plays a list of audio lines one after another as a dialogue. Once Init has bound the lines, Play
 * starts the first, and update polls the current one and moves on when it ends or is skipped.
 * Running out of lines and Stop both fire onStoppedPlaying, through which the emitter lifts its
 * own teleport block. Save and Load carry the position in the list through a checkpoint record,
 * whose key Init works out.
 */
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/UI/UISKIPBUTTON.h"

namespace Veskal {

ENGINE_REGISTER(MultiAudioEventEmitter)
ENGINE_METHODS(MultiAudioEventEmitter, Play, Stop)

std::string MultiAudioEventEmitter::baseKey() const {
    // Needs at least one line, since the key is built from the first line's event; Init returns
    // before this call when the list is empty.
    engine::Scene* s = gameObject().scene();
    return AppSettings::Key((s ? s->name() : std::string()) + "_Mfee_" +
                            AppSettings::GetHashString(audioEvents.front().eventRef) + ".json");
}

void MultiAudioEventEmitter::Init() {
    if (initialised) return;
    gameManager = engine::findObjectOfType<GameManager>();
    // Init runs again while no game manager has been found; the handler is there once.
    onStoppedPlaying.remove(this, &MultiAudioEventEmitter::stopped);
    onStoppedPlaying.add(this, &MultiAudioEventEmitter::stopped);
    if (allowSkip.size() != audioEvents.size())
        engine::Log::warning("[MultiAudioEventEmitter] '" + name() + "' has " +
                             std::to_string(allowSkip.size()) + " skip flags for " +
                             std::to_string(audioEvents.size()) +
                             " lines; the lines without one are not skippable");
    // Without a game manager the lines stay unbound and update does nothing; initialised is set
    // only in this branch, so a later call tries again.
    if (gameManager) {
        timer.Reset(engine::Time::time(), {});
        engine::physics::Body2D* body = getComponent<engine::physics::Body2D>();
        for (AudioEvent& line : audioEvents) {
            line.setOwner(*this);
            if (body)
                line.Init(transform(), *body);
            else
                line.Init(transform());
        }
        soundCount = static_cast<int>(audioEvents.size());
        if (playOnAwake) Play();
        initialised = true;
    }
    if (audioEvents.empty()) {
        filePath.clear();
        engine::Log::warning("[MultiAudioEventEmitter] '" + name() +
                             "' has no lines: it has no checkpoint key and is not saved");
        return;
    }
    filePath = baseKey();
    // A second dialogue of the scene opening with the same line must not read the first one's record.
    for (MultiAudioEventEmitter* other : engine::findObjectsOfType<MultiAudioEventEmitter>()) {
        if (other == this || other->gameObject().scene() != gameObject().scene() ||
            other->filePath != filePath)
            continue;
        // Cuts the five characters of ".json" and puts the placement hash before it: a key ending
        // in "_Mfee_H.json" then ends in "_Mfee_H_P.json", where P is the hash.
        filePath = filePath.substr(0, filePath.size() - 5) + "_" + AppSettings::PlacementHash(gameObject()) +
                   ".json";
        break;
    }
}

bool MultiAudioEventEmitter::skipAllowed(int n) const {
    return n >= 0 && n < static_cast<int>(allowSkip.size()) && allowSkip[n];
}

AudioEvent* MultiAudioEventEmitter::GetTrack(int i) {
    if (i < 0 || i >= static_cast<int>(audioEvents.size())) return nullptr;
    return &audioEvents[i];
}

void MultiAudioEventEmitter::startLine(int n) {
    audioEvents[n].Play(-1);
    report(skipAllowed(n));
}

void MultiAudioEventEmitter::Play() {
    if (audioEvents.empty()) return;
    // The state is set before the line starts and the handlers run, so a handler that calls Stop
    // finds the dialogue playing and the index valid.
    isPlaying = true;
    currentSoundNumber = 0;
    framesFromPlayingStart = 0;
    startLine(0);
    onStartSpecificTrack.invoke(0);
    // A handler that stopped the dialogue already ran the unblocking; the block must not outlive it.
    if (blocksTeleporting && isPlaying) {
        if (GameManager* gm = gameManager.get()) {
            // Set only when there is a manager to take the block, so that stopped lifts just a
            // block made for this dialogue.
            blockedTeleporting = true;
            gm->BlockedTeleport(true);
        }
    }
}

void MultiAudioEventEmitter::update() {
    if (!initialised) return;
    if (isPlaying && !justloaded) {
        // A line that is not sounding in its first kMinLineFrames updates is not yet taken as
        // ended; a skip does not wait for that count.
        const bool ended =
            framesFromPlayingStart >= kMinLineFrames && !audioEvents[currentSoundNumber].IsPlaying();
        GameManager* gm = gameManager.get();
        const bool skip = gm && gm->pressedSkipButton && skipAllowed(currentSoundNumber);
        if (!ended && !skip) {
            ++framesFromPlayingStart;
            return;
        }
        if (skip) {
            audioEvents[currentSoundNumber].Stop(false);
            report(false);
        }
        const int n = ++currentSoundNumber;
        if (n < soundCount) {
            // A handler may call Stop, which clears isPlaying and zeroes currentSoundNumber. The
            // local n keeps the number for both events, and the test after them keeps the line
            // from starting in a stopped dialogue.
            onSwitchingTrack.invoke(n);
            onStartSpecificTrack.invoke(n);
            if (isPlaying) {
                startLine(n);
                framesFromPlayingStart = 0;
            }
        } else {
            // Reset before the event, so that its handlers see an idle dialogue and may start it
            // again.
            isPlaying = false;
            currentSoundNumber = 0;
            report(false);
            onStoppedPlaying.invoke();
        }
        ++framesFromPlayingStart;
    }
    // The first update after Load only clears this flag, so the restored line is not judged as
    // ended or skipped in it.
    justloaded = false;
}

void MultiAudioEventEmitter::Stop() {
    if (!isPlaying) return;
    // Cleared before the handlers run: a handler that calls Stop again returns at the test above,
    // and the event fires once for each stop.
    isPlaying = false;
    audioEvents[currentSoundNumber].Stop(false);
    report(false);
    currentSoundNumber = 0;
    onStoppedPlaying.invoke();
}

void MultiAudioEventEmitter::Pause() {
    if (isPlaying) audioEvents[currentSoundNumber].Pause();
}

void MultiAudioEventEmitter::unPause() {
    if (isPlaying) audioEvents[currentSoundNumber].unPause();
}

void MultiAudioEventEmitter::stopped() {
    if (!blockedTeleporting) return;
    if (GameManager* gm = gameManager.get()) gm->BlockedTeleport(false);
    blockedTeleporting = false;
}

// Tells the skip indicator about changes only; allowedskip remembers the last state. Two skippable
// lines that follow each other by ending naturally cause one call, not two. Turning on is
// remembered only if an indicator was there to be told, so the next report tries again.
void MultiAudioEventEmitter::report(bool canskip) {
    if (!usb) usb = engine::findObjectOfType<UISKIPBUTTON>();
    UISKIPBUTTON* indicator = usb.get();
    if (allowedskip && !canskip) {
        allowedskip = false;
        if (indicator) indicator->CanSkip(false);
    } else if (!allowedskip && canskip && indicator) {
        indicator->CanSkip(true);
        allowedskip = true;
    }
}

void MultiAudioEventEmitter::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!isTrigger || other.gameObject().tag() != "Player") return;
    // The first entry plays; later ones need canBeRepeated and a timer that has run out. Play
    // called directly does not set wasPlayed, so it does not use up the first entry.
    if (wasPlayed && !(canBeRepeated && timer.Next())) return;
    wasPlayed = true;
    Play();
    // The wait counts from the entry, not from the dialogue's end: entering at time 10 with a
    // reloadTime of 5 sets the timer to 15.
    timer.Reset(engine::Time::time() + reloadTime, {});
}

void MultiAudioEventEmitter::Save() {
    if (filePath.empty()) return;
    MultiAudioEventEmitterParams p;
    p.wasPlayed = wasPlayed;
    p.timerRemainingTime = timer.RemainingTime();
    // The index points at a running line only while the dialogue plays; otherwise the record keeps
    // its defaults for these two values.
    if (isPlaying) {
        p.paused = audioEvents[currentSoundNumber].IsPaused();
        p.playbackTime = audioEvents[currentSoundNumber].getTime();
    }
    p.isPlaying = isPlaying;
    p.currentSoundNumber = currentSoundNumber;
    p.framesFromPlayingStart = framesFromPlayingStart;
    p.blockedTeleporting = blockedTeleporting;
    WriteRecord(filePath, p);
}

void MultiAudioEventEmitter::Load() {
    if (filePath.empty()) return;
    MultiAudioEventEmitterParams p;
    if (!ReadRecord(filePath, p)) return;
    if (p.currentSoundNumber < 0 || p.currentSoundNumber >= static_cast<int>(audioEvents.size())) {
        engine::Log::warning("[MultiAudioEventEmitter] the record of '" + name() + "' is at line " +
                             std::to_string(p.currentSoundNumber) + " of " +
                             std::to_string(audioEvents.size()) + "; it restarts as never played");
        p = MultiAudioEventEmitterParams{};
    }
    wasPlayed = p.wasPlayed;
    // Silences the line under the old index, which the next statement overwrites.
    if (AudioEvent* current = GetTrack(currentSoundNumber)) current->Stop(false);
    currentSoundNumber = p.currentSoundNumber;
    if (p.isPlaying) {
        AudioEvent& line = audioEvents[currentSoundNumber];
        line.Play(-1);
        if (p.paused) line.Pause();
    }
    framesFromPlayingStart = 0;
    // Restored with the block itself, so that stopped lifts it when the resumed dialogue ends.
    blockedTeleporting = p.blockedTeleporting;
    if (GameManager* gm = gameManager.get(); gm && blockedTeleporting) gm->BlockedTeleport(true);
    // The record holds time left, not a clock time: 3 seconds left, loaded at time 100, sets the
    // timer to 103.
    timer.Reset(engine::Time::time() + p.timerRemainingTime, {});
    isPlaying = p.isPlaying;
    justloaded = true;
}

void MultiAudioEventEmitter::onDestroy() {
    onStoppedPlaying.clear();
    onSwitchingTrack.clear();
    onStartSpecificTrack.clear();
}

} // namespace Veskal
