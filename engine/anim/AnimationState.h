#pragma once
// Plays animations of skeleton data on numbered tracks, mixes between them and raises their events.
//
// Timing rules:
// - update(dt) advances every track by dt × the state's time scale × the entry's time scale. Events and
//   completions are collected while the tracks advance and raised, in order, before update returns;
//   handlers may set, queue and clear animations (their own start and end events follow in the same
//   update). A handler may remove itself.
// - A named event at time t fires when the entry's time passes it (each loop for a loop); on the first
//   advance of an entry an event at its start time fires too. Complete fires once per play-through:
//   at every multiple of the duration for a loop, once at the duration otherwise (a zero-length
//   animation completes on its first advance). Entries mixing out still complete but raise no named events.
//   An update raises the events of at most the latest 10000 loops, however short the loop or long the step.
// - A queued entry starts when the track time of the entry before it reaches the queued delay (a delay
//   <= 0 is added to the end of the previous entry's current play-through, less the mix duration); the
//   time past the delay carries over into the new entry.
// - Replacing an entry raises interrupt on it; with a mix duration above 0 it keeps playing underneath
//   until the mix is done, then (at the next update) raises end and dispose; with none it ends at once. An
//   entry replaced before it was ever advanced does not mix.
// - A non-looping entry holds its last pose after its end until it is replaced or cleared; clearing a
//   track leaves the skeleton in its last pose.
// - apply() poses the skeleton's bones: tracks in index order, each entry blended over the result of the
//   tracks below by its alpha, a mixing entry blended in over what it replaces (bones that only the
//   replaced entry drives return toward the setup pose). Bones no animation drives are not touched.

#include "engine/anim/Skeleton.h"
#include "engine/anim/TrackEntry.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::anim {

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Plays the animation on the track now, replacing what plays there and dropping what was queued.
    // Null (and one warning) when the data has no such animation; nothing changes then.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    // Queues the animation after the last entry of the track (see the timing rules for the delay); on an
    // empty track it starts at once, waiting `delay` seconds. Null (and one warning) when unknown.
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    // Plays the empty animation on the track now, blending out over mixDuration; the track clears after it.
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    // Queues the empty animation with that mix duration, like addAnimation.
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    // Ends what plays on the track and drops what was queued; the pose is left as it is.
    void clearTrack(int track);
    void clearTracks();
    // The entry now playing on the track, or null.
    TrackEntry* current(int track) const;
    // The indices of tracks that have an entry, ascending.
    std::vector<int> tracks() const;

    // Multiplies every step.
    float timeScale = 1;

    // Advances every track by `delta` seconds (0 is allowed: it only processes pending changes).
    void update(float delta);
    // Poses the skeleton from the current entries. The world pose is not updated here.
    void apply(Skeleton& skeleton) const;

    // Raised for every entry, after the entry's own handlers.
    Event<TrackEntry&> onStart, onInterrupt, onEnd, onDispose, onComplete;
    Event<TrackEntry&, const EventData&> onEvent;

private:
    enum class Kind { Start, Interrupt, End, Dispose, Complete, Named };
    struct Pending {
        Kind kind;
        TrackEntry* entry;
        const EventData* event;
    };

    TrackEntry* newEntry(int track, const Animation& animation, bool loop, const Animation* previous,
                         float mixOverride);
    TrackEntry* set(int track, const Animation& animation, bool loop, float mixOverride);
    TrackEntry* add(int track, const Animation& animation, bool loop, float delay, float mixOverride);
    TrackEntry* last(int track) const;
    void setCurrent(int track, TrackEntry* entry, bool interrupt);
    void advanceTrack(int track, float delta);
    void advanceMixing(TrackEntry& entry, float delta);
    void advanceTime(TrackEntry& entry, float seconds, bool named);
    void endChain(TrackEntry* entry);
    void disposeQueued(TrackEntry& entry);
    void queue(Kind kind, TrackEntry* entry, const EventData* event = nullptr);
    void drain();
    void retire(TrackEntry& entry);
    void applyMixed(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;
    void applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;
    const Animation* find(std::string_view name) const;

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> live_;
    std::vector<std::unique_ptr<TrackEntry>> disposed_; // freed at the next update, outside handlers
    std::vector<Pending> pending_;
    std::size_t nextPending_ = 0;
    bool draining_ = false;
};

} // namespace engine::anim
