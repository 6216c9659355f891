#pragma once
// One animation played on a track of an animation state: its times, mixing and events.
// An entry lives until its dispose event; the state frees it at its next update, so a pointer must
// not be kept past the dispose event.

#include "engine/anim/SkeletonData.h"
#include "engine/core/Event.h"

#include <limits>
#include <string>

namespace engine::anim {

class AnimationState;

class TrackEntry {
public:
    const Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    float duration() const { return animation_->duration; }
    int trackIndex() const { return trackIndex_; }
    bool isEmptyAnimation() const;

    bool loop = false;
    // Seconds of entry time before the entry starts: for a queued entry, measured on the track time of
    // the entry before it; for the first entry of a track, counted down by its own time.
    float delay = 0;
    // Multiplies the state's step for this entry; 0 freezes it (and keeps queued entries waiting).
    float timeScale = 1;
    // Weight of the entry over the tracks below it, 0..1.
    float alpha = 1;
    // Seconds over which the entry blends in from the one it replaced.
    float mixDuration = 0;
    // Seconds of blending done so far.
    float mixTime = 0;
    // Track time at which the entry ends by itself (an empty animation set with a mix ends after it).
    float trackEnd = std::numeric_limits<float>::infinity();

    // Seconds the entry has played (not wrapped).
    float trackTime() const { return trackTime_; }
    // Moves the entry to a track time; events and completions between the old and the new time are skipped.
    void setTrackTime(float time);
    // The position inside the animation: wrapped for a loop, held at the end otherwise.
    float animationTime() const;
    // Whether a play-through has completed at least once.
    bool isComplete() const { return completions_ > 0; }

    // The entry this one is blending in from (null when not mixing), and the next queued one.
    TrackEntry* mixingFrom() const { return mixingFrom_; }
    TrackEntry* next() const { return next_; }

    // Raised for this entry: it became current; it was replaced; it stopped being applied; it is freed;
    // it finished a play-through (each loop, or the end of a single play; also while mixing out).
    Event<TrackEntry&> onStart, onInterrupt, onEnd, onDispose, onComplete;
    // A named event of its animation passed (not while the entry is mixing out).
    Event<TrackEntry&, const EventData&> onEvent;

private:
    friend class AnimationState;

    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    float trackTime_ = 0;
    bool advanced_ = false; // events have been processed at least once
    bool mixingOut_ = false;
    int completions_ = 0;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* next_ = nullptr;
};

} // namespace engine::anim
