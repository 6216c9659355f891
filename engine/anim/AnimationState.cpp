/*
 * Advances the entries of numbered tracks through time, collects what happens to them as pending
 * events, and blends their poses into a skeleton. `tracks_` points at the current entry of a
 * track; from there `next_` leads to the queued entries and `mixingFrom_` to those still playing
 * beneath it. `live_` owns an entry until its Dispose has been raised, then `disposed_` keeps it
 * until a later `update`. Changes are recorded with `queue` and reach the handlers in `drain`,
 * after the track links have been rewired. `apply` only reads the entries, so it shows the times
 * the last `update` left.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::anim {

bool TrackEntry::isEmptyAnimation() const { return animation_->name == SkeletonData::emptyAnimationName; }

void TrackEntry::setTrackTime(float time) { trackTime_ = time; }

// Maps track time, which keeps growing, to a time inside the animation. With a duration of 2 and a
// track time of 5 a loop gives 1 and a non-looping entry gives 2, which is how the last pose is
// held.
float TrackEntry::animationTime() const {
    const float d = animation_->duration;
    if (loop && d > 0) {
        float t = math::modulo(trackTime_, d);
        if (t < 0) t += d;
        return t;
    }
    return std::min(trackTime_, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::find(std::string_view name) const {
    const Animation* a = data_->findAnimation(name);
    if (!a) Log::warning("[AnimationState] " + data_->name() + ": no animation '" + std::string(name) + "'");
    return a;
}

// A negative `mixOverride` means that the mix duration is looked up for the pair of animations;
// without a previous entry the field keeps its default.
TrackEntry* AnimationState::newEntry(int track, const Animation& animation, bool loop,
                                     const Animation* previous, float mixOverride) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation_ = &animation;
    entry->trackIndex_ = track;
    entry->loop = loop;
    if (mixOverride >= 0)
        entry->mixDuration = mixOverride;
    else if (previous)
        entry->mixDuration = data_->mixDuration(previous, &animation);
    // Entries are held by unique_ptr, so the raw pointers in `tracks_`, `next_`, `mixingFrom_` and
    // `pending_` stay valid when this vector grows or shrinks.
    live_.push_back(std::move(entry));
    return live_.back().get();
}

TrackEntry* AnimationState::current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second;
}

std::vector<int> AnimationState::tracks() const {
    std::vector<int> out;
    for (const auto& [index, entry] : tracks_) out.push_back(index);
    return out;
}

TrackEntry* AnimationState::last(int track) const {
    TrackEntry* e = current(track);
    while (e && e->next_) e = e->next_;
    return e;
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = find(name);
    return a ? set(track, *a, loop, -1) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* a = find(name);
    return a ? add(track, *a, loop, delay, -1) : nullptr;
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    // Clamping to 0 also keeps a negative duration from being taken as the request for a lookup.
    TrackEntry* e = set(track, data_->emptyAnimation(), false, std::max(0.0f, mixDuration));
    // Lets `advanceTrack` clear the track once the entry has played for as long as its mix; the
    // default end would leave the empty animation on the track.
    e->trackEnd = e->mixDuration;
    return e;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    TrackEntry* e = add(track, data_->emptyAnimation(), false, delay, std::max(0.0f, mixDuration));
    e->trackEnd = e->mixDuration;
    return e;
}

// Shared by the named and the empty variants. Queued entries go first, then the current entry is
// either dropped or handed to `setCurrent` to be mixed out, and `drain` raises the result before
// the caller gets the entry, unless a handler is the caller.
TrackEntry* AnimationState::set(int track, const Animation& animation, bool loop, float mixOverride) {
    TrackEntry* cur = current(track);
    bool interrupt = true;
    if (cur) {
        disposeQueued(*cur);
        if (!cur->advanced_) {
            // Never shown: drop it instead of mixing from its first frame.
            TrackEntry* from = cur->mixingFrom_;
            cur->mixingFrom_ = nullptr;
            queue(Kind::Interrupt, cur);
            queue(Kind::End, cur);
            queue(Kind::Dispose, cur);
            if (from) {
                // The entry underneath becomes current again so that `setCurrent` finds it as the
                // one to mix from. It was already interrupted when the dropped entry replaced it,
                // so it must not be interrupted twice.
                tracks_[track] = from;
                interrupt = false;
            } else {
                tracks_.erase(track);
            }
            cur = from;
        }
    }
    // `cur` may by now be the entry from underneath, so the mix duration is looked up for what was
    // really on screen.
    TrackEntry* entry = newEntry(track, animation, loop, cur ? cur->animation_ : nullptr, mixOverride);
    setCurrent(track, entry, interrupt);
    drain();
    return entry;
}

TrackEntry* AnimationState::add(int track, const Animation& animation, bool loop, float delay,
                                float mixOverride) {
    TrackEntry* previous = last(track);
    TrackEntry* entry =
        newEntry(track, animation, loop, previous ? previous->animation_ : nullptr, mixOverride);
    if (!previous) {
        // An empty track has no end to count back from, so a negative delay means none. A positive
        // one is counted down in `advanceTrack`, and `apply` skips the entry until then.
        entry->delay = std::max(0.0f, delay);
        setCurrent(track, entry, true);
    } else {
        // Turns a relative delay into a track time of the previous entry. For a loop of 2 seconds
        // at track time 5 the current pass ends at 2 * (1 + 2) = 6; with a delay of 0 and a mix of
        // 0.5 the new entry starts at 5.5, so the mix is done as the pass ends. A non-looping
        // entry past its end counts from its present time.
        if (delay <= 0) {
            const float d = previous->duration();
            float end = previous->trackTime_;
            if (d > 0)
                end = previous->loop ? d * (1 + std::floor(previous->trackTime_ / d))
                                     : std::max(d, previous->trackTime_);
            delay = std::max(0.0f, delay + end - entry->mixDuration);
        }
        entry->delay = delay;
        previous->next_ = entry;
    }
    drain();
    return entry;
}

// Makes `entry` current and decides the fate of the old one: with a mix duration it is linked
// underneath and keeps its own chain, without one that whole chain ends. The queueing order gives
// handlers Interrupt, then End and Dispose where due, then Start.
void AnimationState::setCurrent(int track, TrackEntry* entry, bool interrupt) {
    TrackEntry* old = current(track);
    tracks_[track] = entry;
    if (old) {
        if (interrupt) queue(Kind::Interrupt, old);
        if (entry->mixDuration > 0) {
            entry->mixingFrom_ = old;
            // Mutes the named events of the old entry in `advanceTime`; its completions are still
            // raised.
            old->mixingOut_ = true;
            entry->mixTime = 0;
        } else {
            endChain(old);
        }
    }
    queue(Kind::Start, entry);
}

void AnimationState::clearTrack(int track) {
    TrackEntry* e = current(track);
    if (!e) return;
    disposeQueued(*e);
    tracks_.erase(track);
    endChain(e);
    drain();
}

void AnimationState::clearTracks() {
    // `tracks` returns a copy, so erasing from the map is fine here, and a track that a handler
    // has cleared meanwhile is a no-op.
    for (int t : tracks()) clearTrack(t);
}

// Walks from the given entry down to the oldest one beneath it, queueing End and Dispose for each.
// The links are cut on the way, but nothing is freed: handlers still receive these entries.
void AnimationState::endChain(TrackEntry* entry) {
    while (entry) {
        TrackEntry* from = entry->mixingFrom_;
        entry->mixingFrom_ = nullptr;
        queue(Kind::End, entry);
        queue(Kind::Dispose, entry);
        entry = from;
    }
}

// Entries that only waited in the queue never started, so they get Dispose without Interrupt or
// End.
void AnimationState::disposeQueued(TrackEntry& entry) {
    TrackEntry* n = entry.next_;
    entry.next_ = nullptr;
    while (n) {
        TrackEntry* after = n->next_;
        n->next_ = nullptr;
        queue(Kind::Dispose, n);
        n = after;
    }
}

void AnimationState::update(float delta) {
    // When a handler calls `update`, the entry being raised may sit in `disposed_`, so nothing is
    // freed then.
    if (!draining_) disposed_.clear();
    delta *= timeScale;
    for (int t : tracks()) advanceTrack(t, delta);
    drain();
}

void AnimationState::advanceTrack(int track, float delta) {
    TrackEntry* e = current(track);
    if (!e) return;
    // The mix runs on the state's time, before the entry's own time scale comes in, and goes first
    // so that a finished one is gone before the checks below.
    if (e->mixingFrom_) advanceMixing(*e, delta);
    float step = delta * e->timeScale;
    if (e->delay > 0) {
        e->delay -= step;
        if (e->delay > 0) return;
        // What is left of the step after the delay goes into the entry: a delay of 0.2 and a step
        // of 0.5 advance it by 0.3.
        step = -e->delay;
        e->delay = 0;
    }
    // Each pass hands over to a queued entry whose delay has passed; the chain is finite.
    for (;;) {
        advanceTime(*e, step, true);
        TrackEntry* n = e->next_;
        if (n && e->trackTime_ >= n->delay) {
            const float over = e->trackTime_ - n->delay;
            // `over` is in the old entry's track time; dividing by its time scale gives back
            // seconds, which the new entry then scales itself. At a scale of 2, a delay of 1 and a
            // track time of 1.2, the new entry gets 0.1 seconds.
            const float seconds = e->timeScale != 0 ? over / e->timeScale : 0;
            e->next_ = nullptr;
            // The delay has been served; left in place it would make `apply` skip the entry and
            // the next update wait again.
            n->delay = 0;
            setCurrent(track, n, true);
            // Has to follow `setCurrent`, which resets the mix time to 0.
            n->mixTime = seconds;
            e = n;
            step = seconds * n->timeScale;
            continue;
        }
        // A track is cleared only when nothing is queued and no mix is running, so an empty
        // animation stays until the entry beneath it has faded out fully.
        if (!n && !e->mixingFrom_ && e->trackTime_ >= e->trackEnd) {
            tracks_.erase(track);
            endChain(e);
        }
        return;
    }
}

void AnimationState::advanceMixing(TrackEntry& entry, float delta) {
    TrackEntry* from = entry.mixingFrom_;
    // A finished mix ends one update late, so that the last apply showed it complete.
    if (entry.mixTime >= entry.mixDuration) {
        entry.mixingFrom_ = nullptr;
        endChain(from);
        return;
    }
    // The entry beneath may itself be mixing, so the chain is advanced recursively, each entry by
    // its own time scale.
    if (from->mixingFrom_) advanceMixing(*from, delta);
    advanceTime(*from, delta * from->timeScale, false);
    entry.mixTime += delta;
}

// Moves the entry's time and queues what lies between the old and the new time. A step backwards
// moves the time but raises nothing. A step of 0 still marks the entry as advanced, so a later
// replacement mixes from it.
void AnimationState::advanceTime(TrackEntry& e, float seconds, bool named) {
    const float t0 = e.trackTime_;
    const float t1 = t0 + seconds;
    const bool first = !e.advanced_;
    e.trackTime_ = t1;
    e.advanced_ = true;
    if (t1 < t0) return;
    named = named && !e.mixingOut_;
    const Animation& a = *e.animation_;
    const float d = a.duration;
    // The start of the span counts only on the first advance. With steps 0 to 0.5 and 0.5 to 1, an
    // event at 0.5 is raised by the first step and not again by the second.
    auto passed = [&](float t) { return first ? (t >= t0 && t <= t1) : (t > t0 && t <= t1); };
    if (d <= 0) {
        if (!first) return;
        if (named)
            for (const auto& ev : a.events) queue(Kind::Named, &e, &ev);
        queue(Kind::Complete, &e);
        return;
    }
    if (!e.loop) {
        if (named)
            for (const auto& ev : a.events)
                if (passed(ev.time)) queue(Kind::Named, &e, &ev);
        if (passed(d)) queue(Kind::Complete, &e);
        return;
    }
    // A huge step does not raise an unbounded number of loops; the latest ones are kept. The passes
    // are counted in integers: past 2^53 loops (a tiny duration, a huge track time) the loop numbers
    // no longer step by one, and the work of an update must stay bounded whatever the data.
    constexpr std::int64_t maxLoops = 10000;
    const double k1 = std::floor(t1 / d);
    const double span = k1 - std::floor(t0 / d);
    const std::int64_t passes =
        span <= static_cast<double>(maxLoops) ? static_cast<std::int64_t>(span) : maxLoops;
    // Goes from the loop that held the old time to the one that holds the new time. With a
    // duration of 2 and a step from 3 to 7, `k1` is 3 and `passes` is 2, so the bases are 2, 4 and
    // 6; completions at 4 and 6 are raised, and the one at 8 is not reached.
    for (std::int64_t back = passes; back >= 0; --back) {
        const float base = static_cast<float>((k1 - static_cast<double>(back)) * d);
        if (named)
            for (const auto& ev : a.events)
                if (passed(base + ev.time)) queue(Kind::Named, &e, &ev);
        if (passed(base + d)) queue(Kind::Complete, &e);
    }
}

void AnimationState::queue(Kind kind, TrackEntry* entry, const EventData* event) {
    // Counted when collected, not when raised, so a handler can find the count ahead of the
    // completion it is being told about.
    if (kind == Kind::Complete) ++entry->completions_;
    pending_.push_back({kind, entry, event});
}

void AnimationState::drain() {
    // A handler that changes tracks gets here again; its events are appended and the outer loop
    // raises them, because it rereads the size on each pass.
    if (draining_) return;
    draining_ = true;
    while (nextPending_ < pending_.size()) {
        // Copied, since a handler may add events and reallocate the vector.
        const Pending p = pending_[nextPending_++];
        TrackEntry& e = *p.entry;
        switch (p.kind) {
        case Kind::Start:
            e.onStart.invoke(e);
            onStart.invoke(e);
            break;
        case Kind::Interrupt:
            e.onInterrupt.invoke(e);
            onInterrupt.invoke(e);
            break;
        case Kind::End:
            e.onEnd.invoke(e);
            onEnd.invoke(e);
            break;
        case Kind::Dispose:
            e.onDispose.invoke(e);
            onDispose.invoke(e);
            retire(e);
            break;
        case Kind::Complete:
            e.onComplete.invoke(e);
            onComplete.invoke(e);
            break;
        case Kind::Named:
            e.onEvent.invoke(e, *p.event);
            onEvent.invoke(e, *p.event);
            break;
        }
    }
    pending_.clear();
    nextPending_ = 0;
    draining_ = false;
}

// Moves ownership out of `live_` without destroying the entry, so references held by the running
// handlers remain usable until `update` clears `disposed_`.
void AnimationState::retire(TrackEntry& entry) {
    for (auto it = live_.begin(); it != live_.end(); ++it)
        if (it->get() == &entry) {
            disposed_.push_back(std::move(*it));
            live_.erase(it);
            return;
        }
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const auto& [index, entry] : tracks_)
        if (entry->delay <= 0) applyMixed(*entry, skeleton, entry->alpha);
}

// Poses the oldest entry first, then blends each newer one over it. With a mix time of 0.1 out of
// 0.4 and an alpha of 1 the weight is 0.25.
void AnimationState::applyMixed(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
    const TrackEntry* from = entry.mixingFrom_;
    if (!from) {
        applyEntry(entry, skeleton, alpha);
        return;
    }
    applyMixed(*from, skeleton, alpha);
    const float mix = entry.mixDuration > 0 ? std::min(1.0f, entry.mixTime / entry.mixDuration) : 1.0f;
    const float weight = alpha * mix;
    applyEntry(entry, skeleton, weight);
    const auto& bones = skeleton.bones();
    // Bones that only the replaced entry moves would otherwise stay where it put them. At weight
    // 0.25 a bone at x 10 with a setup x of 0 goes to 7.5, and at weight 1 it is back in the setup
    // pose.
    for (const auto& t : from->animation_->bones) {
        if (entry.animation_->drives(t.bone) || t.bone >= static_cast<int>(bones.size())) continue;
        Bone& b = *bones[t.bone];
        const BoneData& s = b.data();
        b.x += (s.x - b.x) * weight;
        b.y += (s.y - b.y) * weight;
        b.rotation += math::deltaAngle(b.rotation, s.rotation) * weight;
        b.scaleX += (s.scaleX - b.scaleX) * weight;
        b.scaleY += (s.scaleY - b.scaleY) * weight;
    }
}

namespace {

// Needs at least one key and keys in time order; callers skip empty lists. The two early returns
// guarantee a key on either side of `time`. Between a key at 1 with value 0 and one at 3 with
// value 10, time 1.5 gives 2.5.
TimelineKey sample(const std::vector<TimelineKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const TimelineKey& k) { return t < k.time; });
    const TimelineKey& b = *hi;
    const TimelineKey& a = *(hi - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return {time, a.a + (b.a - a.a) * f, a.b + (b.b - a.b) * f};
}

} // namespace

// Keys are relative to the setup pose: rotation and translation are added, scale is multiplied.
// Channels without keys are left as the tracks below set them. From an alpha of 1 on, values are
// written outright, so nothing of the lower tracks remains in them.
void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
    if (alpha <= 0) return;
    const float time = entry.animationTime();
    const auto& bones = skeleton.bones();
    const bool replace = alpha >= 1;
    for (const auto& t : entry.animation_->bones) {
        if (t.bone >= static_cast<int>(bones.size())) continue;
        Bone& b = *bones[t.bone];
        const BoneData& s = b.data();
        if (!t.rotate.empty()) {
            const float r = s.rotation + sample(t.rotate, time).a;
            b.rotation = replace ? r : b.rotation + math::deltaAngle(b.rotation, r) * alpha;
        }
        if (!t.translate.empty()) {
            const TimelineKey k = sample(t.translate, time);
            const float x = s.x + k.a, y = s.y + k.b;
            b.x = replace ? x : b.x + (x - b.x) * alpha;
            b.y = replace ? y : b.y + (y - b.y) * alpha;
        }
        if (!t.scale.empty()) {
            const TimelineKey k = sample(t.scale, time);
            const float x = s.scaleX * k.a, y = s.scaleY * k.b;
            b.scaleX = replace ? x : b.scaleX + (x - b.scaleX) * alpha;
            b.scaleY = replace ? y : b.scaleY + (y - b.scaleY) * alpha;
        }
    }
}

} // namespace engine::anim
