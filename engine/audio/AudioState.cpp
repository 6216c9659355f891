/*
 * Keeps banks, event descriptions, sounds and event instances in tables of reusable slots, and
 * plays the instances' timelines in milliseconds. A handle carries a system serial, an index and a
 * generation, so it finds nothing once its slot has been freed; index 0 means no slot. Operations
 * change an instance at once but only queue its callbacks. An update advances the instances,
 * delivers the queue, settles what has ended, delivers again and hands the volumes to the output.
 * Callbacks may grow the tables, so slots are looked up by index again after one has run.
 */
#include "engine/audio/AudioState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {
// Moves `at` to the transform when it moved since `version`, with the velocity of that move over `step`
// milliseconds; a transform that did not move has no velocity.
void follow(Attributes3D& at, const Transform& t, std::uint64_t& version, double step) {
    // An unchanged version means no move, so the velocity drops to zero instead of keeping that of
    // the last move.
    if (t.version() == version) {
        at.velocity = Vector3::zero();
        return;
    }
    const Vector3 p = t.position();
    // Units per second: a move of 2 units in 20 ms gives 2 * 50 = 100. A step of 0 would divide by
    // zero, so the position is then taken over without a velocity.
    at.velocity = step > 0 ? (p - at.position) * static_cast<float>(1000.0 / step) : Vector3::zero();
    at.position = p;
    version = t.version();
}

// Rounds of delivery per update: callbacks that cause callbacks are delivered in the same update,
// but a callback that keeps causing itself cannot hold the frame.
constexpr int deliveryRounds = 8;

// Starting is left out: until advance has made the instance Playing, mix gives it a voice of
// volume 0.
bool audible(PlaybackState s) {
    return s == PlaybackState::Playing || s == PlaybackState::Sustaining || s == PlaybackState::Stopping;
}

} // namespace

// A handle resolves only while the system whose serial it carries is the current one; serial 0
// never matches.
AudioState* AudioState::find(std::uint32_t serial) {
    AudioSystem* system = AudioSystem::current();
    if (!system || !system->state_ || system->state_->serial != serial || serial == 0) return nullptr;
    return system->state_.get();
}

// Accepts an instance that is released but not yet freed, so it can still be queried while it
// plays out. One whose bank was unloaded is refused, although its slot lives until its last
// callback.
const InstanceSlot* AudioState::readable(EventInstance h) {
    AudioState* s = find(h.system_);
    if (!s || h.index_ == 0 || h.index_ >= s->instances.size()) return nullptr;
    const InstanceSlot& slot = s->instances[h.index_];
    if (!slot.live || slot.generation != h.generation_ || slot.invalid) return nullptr;
    return &slot;
}

// Narrower than readable: once released, an instance is out of reach here.
InstanceSlot* AudioState::instance(EventInstance h) {
    const InstanceSlot* slot = readable(h);
    if (!slot || slot->released) return nullptr;
    return &find(h.system_)->instances[h.index_];
}

DescriptionSlot* AudioState::description(EventDescription h) {
    AudioState* s = find(h.system_);
    if (!s || h.index_ == 0 || h.index_ >= s->descriptions.size()) return nullptr;
    DescriptionSlot& slot = s->descriptions[h.index_];
    return slot.live && slot.generation == h.generation_ ? &slot : nullptr;
}

SoundSlot* AudioState::sound(Sound h) {
    AudioState* s = find(h.system_);
    if (!s || h.index_ == 0 || h.index_ >= s->sounds.size()) return nullptr;
    SoundSlot& slot = s->sounds[h.index_];
    return slot.live && slot.generation == h.generation_ ? &slot : nullptr;
}

// Takes the slot's present generation, so the handle stops matching as soon as free raises it.
EventInstance AudioState::handleOf(std::uint32_t index) const {
    EventInstance h;
    h.system_ = serial;
    h.index_ = index;
    h.generation_ = instances[index].generation;
    return h;
}

EventDescription AudioState::descriptionHandle(std::uint32_t index) const {
    EventDescription h;
    h.system_ = serial;
    h.index_ = index;
    h.generation_ = descriptions[index].generation;
    return h;
}

Sound AudioState::soundHandle(std::uint32_t index) const {
    Sound h;
    h.system_ = serial;
    h.index_ = index;
    h.generation_ = sounds[index].generation;
    return h;
}

// ---- banks

BankSlot* AudioState::bank(std::string_view name) {
    for (BankSlot& b : banks)
        if (b.name == name) return &b;
    return nullptr;
}

// All that can fail comes before the first change to the tables, so a missing or malformed bank
// leaves the state as it was. Loading a bank again can only add the sample data flag; asking
// without it does not clear it.
Result AudioState::loadBank(std::string_view name, bool withSampleData) {
    if (BankSlot* loaded = bank(name)) {
        if (withSampleData) loaded->sampleData = true;
        return Result::AlreadyLoaded;
    }
    const auto path = io::assetPath("AudioSystem", "audio/banks", name, ".json");
    if (!path) return Result::FileNotFound;
    const std::string& file = *path;
    if (!io::exists(file)) {
        Log::warning("[AudioSystem] bank '" + std::string(name) + "' not found: " + file);
        return Result::FileNotFound;
    }
    std::string error;
    std::optional<BankData> data = readBank(file, &error);
    if (!data) {
        Log::error("[AudioSystem] a bank failed to load: " + error);
        return Result::FileBad;
    }

    BankSlot b;
    b.name = std::string(name);
    b.sampleData = withSampleData;
    for (EventData& e : data->events) {
        // Paths are unique over all loaded banks, and within this one too, since each event is
        // entered as the loop goes. The first copy stays and the bank's other events still load.
        if (byPath.contains(e.path)) {
            Log::warning("[AudioSystem] bank " + file + ": " + e.path +
                         " is loaded already; this copy is skipped");
            continue;
        }
        std::uint32_t index;
        if (!freeDescriptions.empty()) {
            index = freeDescriptions.back();
            freeDescriptions.pop_back();
        } else {
            index = static_cast<std::uint32_t>(descriptions.size());
            descriptions.emplace_back();
        }
        DescriptionSlot& d = descriptions[index];
        // The end is the latest of the stated length, the sound ends, the programmer instrument
        // starts and the markers. With length 0, a sound at 500 lasting 1200 and a marker at 2000,
        // it is 2000. A programmer instrument counts only with its start, as its sound is not
        // known yet.
        double end = e.length;
        for (const InstrumentDescription& in : e.instruments)
            end = std::max(
                end, static_cast<double>(in.start + (in.kind == InstrumentKind::Sound ? in.length : 0)));
        for (const TimelineMarkerProperties& m : e.markers)
            end = std::max(end, static_cast<double>(m.position));
        d.end = end;
        // A loop wraps at the stated length even when something lies behind it: length 1000 and a
        // marker at 1500 give end 1500 but loopEnd 1000.
        d.loopEnd = e.length > 0 ? e.length : end;
        d.live = true;
        d.bank = b.name;
        // Instances of the slot's earlier event may still await freeing; free compares
        // generations, so they do not lower this count.
        d.instances = 0;
        // Entered before the event is moved away below, while its path can still be read.
        byPath.emplace(e.path, index);
        d.data = std::make_shared<const EventData>(std::move(e));
        b.descriptions.push_back(index);
    }
    for (SoundInfo& info : data->audioTable) {
        const std::string key = info.key;
        b.table.emplace(key, std::move(info));
    }
    banks.push_back(std::move(b));
    return Result::Ok;
}

// Instances go before descriptions, because they are matched through the description's bank name,
// which is cleared further down.
Result AudioState::unloadBank(std::string_view name) {
    auto it = std::find_if(banks.begin(), banks.end(), [&](const BankSlot& b) { return b.name == name; });
    if (it == banks.end()) return Result::NotLoaded;
    for (std::uint32_t i = 1; i < instances.size(); ++i) {
        InstanceSlot& slot = instances[i];
        // An instance that is already invalid may refer to a slot since reused by another bank, so
        // it must not be matched by name again.
        if (!slot.live || slot.invalid || descriptions[slot.description].bank != name) continue;
        if (slot.state != PlaybackState::Stopped) finishStop(i);
        // The slot lives on until the next update has told its callback that it is gone.
        instances[i].invalid = true;
        // settle queues the final Destroyed callback only for an instance that is both released
        // and stopped.
        instances[i].released = true;
    }
    for (std::uint32_t index : it->descriptions) {
        DescriptionSlot& d = descriptions[index];
        byPath.erase(d.data->path);
        // Drops only the table's share: instances hold their own until freed, so callbacks still
        // queued can read the event.
        d.data.reset();
        d.live = false;
        d.bank.clear();
        // Makes the handles to this description, and the generation noted in its instances, stop
        // matching before the slot is reused.
        ++d.generation;
        freeDescriptions.push_back(index);
    }
    banks.erase(it);
    return Result::Ok;
}

// Returns 0 when no event has the path. Each unknown path is warned about once; a call with warn
// off does not record it, so a later call can still warn.
std::uint32_t AudioState::findDescription(std::string_view path, bool warn) {
    auto it = byPath.find(path);
    if (it != byPath.end()) return it->second;
    if (warn && warnedPaths.emplace(path).second) {
        if (path.empty())
            Log::warning("[AudioSystem] an event was asked for with an empty path");
        else
            Log::warning("[AudioSystem] no loaded bank has the event '" + std::string(path) + "'");
    }
    return 0;
}

// The index must be that of a live description, since its event data is read here without a check.
EventInstance AudioState::create(std::uint32_t description) {
    std::uint32_t index;
    if (!freeInstances.empty()) {
        index = freeInstances.back();
        freeInstances.pop_back();
    } else {
        index = static_cast<std::uint32_t>(instances.size());
        instances.emplace_back();
    }
    DescriptionSlot& d = descriptions[description];
    InstanceSlot& slot = instances[index];
    const std::uint32_t generation = slot.generation;
    // Wipes what the slot's last instance left, except the generation: resetting that too could
    // make old handles match again.
    slot = InstanceSlot{};
    slot.generation = generation;
    slot.live = true;
    slot.event = d.data;
    slot.description = description;
    slot.descriptionGeneration = d.generation;
    slot.end = d.end;
    slot.loopEnd = d.loopEnd;
    // A negative value means not set; mix then uses the event's own distances for entries 3 and 4.
    slot.properties.fill(-1.0f);
    for (const ParameterDescription& p : slot.event->parameters) slot.parameters.push_back(p.defaultValue);
    slot.instruments.resize(slot.event->instruments.size());
    for (std::size_t k = 0; k < slot.instruments.size(); ++k)
        slot.instruments[k].props.name = slot.event->instruments[k].name;
    slot.markerPassed.assign(slot.event->markers.size(), 0);
    ++d.instances;
    ++liveInstances;
    post(index, CallbackType::Created);
    return handleOf(index);
}

Result AudioState::createSound(const SoundInfo& info, SoundMode mode, Sound* out) {
    // Cleared before the checks, so a refused call leaves an empty handle behind. A null out is
    // refused, as nobody could release the sound.
    if (out) *out = Sound{};
    const std::uint32_t bits = static_cast<std::uint32_t>(mode);
    if (info.file.empty() || (bits & ~soundModeBits) != 0 || !out) return Result::InvalidParam;
    std::uint32_t index;
    if (!freeSounds.empty()) {
        index = freeSounds.back();
        freeSounds.pop_back();
    } else {
        index = static_cast<std::uint32_t>(sounds.size());
        sounds.emplace_back();
    }
    SoundSlot& s = sounds[index];
    s.live = true;
    s.info = info;
    s.mode = info.mode | mode;
    ++liveSounds;
    *out = soundHandle(index);
    return Result::Ok;
}

void AudioState::releaseSound(Sound h) {
    SoundSlot* s = sound(h);
    // The lookup goes through the current system, so it is checked that the slot found is one of
    // this state. A handle released before no longer matches and does nothing.
    if (!s || find(h.system_) != this) return;
    s->live = false;
    ++s->generation;
    --liveSounds;
    freeSounds.push_back(h.index_);
}

// ---- timeline operations

void AudioState::post(std::uint32_t i, CallbackType type, int item) {
    // After shutdown the operations still change slots, but nothing more is queued.
    if (shutDown) return;
    PendingCallback p;
    p.index = i;
    // Lets dispatch drop the callback if the slot has been freed by the time it is delivered.
    p.generation = instances[i].generation;
    p.type = type;
    p.item = item;
    // Copied into the queue because endInstrument clears the slot's sound right after this call.
    if (type == CallbackType::DestroyProgrammerSound) p.props = instances[i].instruments[item].props;
    queue.push_back(std::move(p));
}

// An instrument not yet reached is marked done without a callback. One still Requested does get
// its destroy callback, with an empty sound; whatever its pending request then yields is released
// in dispatch.
void AudioState::endInstrument(std::uint32_t i, int k) {
    InstrumentState& in = instances[i].instruments[k];
    const InstrumentState::Phase phase = in.phase;
    in.phase = InstrumentState::Done;
    if (phase != InstrumentState::Active && phase != InstrumentState::Requested) return;
    if (instances[i].event->instruments[k].kind == InstrumentKind::Sound) {
        post(i, CallbackType::SoundStopped, k);
    } else {
        post(i, CallbackType::DestroyProgrammerSound, k);
        // The sound now belongs to the destroy callback, which releases it.
        instances[i].instruments[k].props.sound = Sound{};
        instances[i].instruments[k].props.subsoundIndex = -1;
    }
}

void AudioState::endAllInstruments(std::uint32_t i) {
    for (int k = 0; k < static_cast<int>(instances[i].instruments.size()); ++k) endInstrument(i, k);
}

// Callers end the instruments first, since overwriting an active phase would lose its end
// callback. The position itself counts as not reached: from 500, an instrument at 400 is done and
// one at 500 will still be triggered.
void AudioState::resetTimeline(std::uint32_t i, double from) {
    InstanceSlot& slot = instances[i];
    const EventData& e = *slot.event;
    // What lies before the new position is skipped for this pass; the rest waits to be reached.
    for (std::size_t k = 0; k < slot.instruments.size(); ++k)
        slot.instruments[k].phase =
            e.instruments[k].start < from ? InstrumentState::Done : InstrumentState::Idle;
    for (std::size_t m = 0; m < slot.markerPassed.size(); ++m)
        slot.markerPassed[m] = e.markers[m].position < from;
    // A negative sustain means the event has none. A point exactly at the new position still
    // holds.
    slot.sustainPassed = e.sustain >= 0 && e.sustain < from;
    slot.position = from;
}

void AudioState::start(std::uint32_t i) {
    InstanceSlot& slot = instances[i];
    // A stopped timeline is not rewound here: finishStop has done so, and a position set while
    // stopped is kept.
    if (slot.state == PlaybackState::Stopped) {
        post(i, CallbackType::Starting);
    } else {
        endAllInstruments(i);
        resetTimeline(i, 0);
        post(i, CallbackType::Restarted);
    }
    InstanceSlot& s = instances[i];
    s.state = PlaybackState::Starting;
    s.fadeLeft = 0;
    s.cueArmed = false;
}

// Fades out only from Playing or Sustaining, and only if the event has a fade. A second stop
// during the fade does not restart it, but an immediate one cuts it short.
void AudioState::stop(std::uint32_t i, StopMode mode) {
    InstanceSlot& slot = instances[i];
    switch (slot.state) {
    case PlaybackState::Stopped:
    case PlaybackState::Stopping:
        if (slot.state == PlaybackState::Stopping && mode == StopMode::Immediate) finishStop(i);
        return;
    // Nothing has been triggered yet, so there is nothing to fade.
    case PlaybackState::Starting: finishStop(i); return;
    case PlaybackState::Playing:
    case PlaybackState::Sustaining:
        if (mode == StopMode::Immediate || slot.event->fadeOut <= 0) {
            finishStop(i);
        } else {
            slot.state = PlaybackState::Stopping;
            slot.fadeLeft = slot.event->fadeOut;
        }
        return;
    }
}

// The instruments end first, so their callbacks are queued ahead of Stopped. The rewind leaves the
// instance ready for the next start.
void AudioState::finishStop(std::uint32_t i) {
    endAllInstruments(i);
    resetTimeline(i, 0);
    InstanceSlot& slot = instances[i];
    slot.state = PlaybackState::Stopped;
    slot.fadeLeft = 0;
    slot.cueArmed = false;
    post(i, CallbackType::Stopped);
}

void AudioState::setPosition(std::uint32_t i, double milliseconds) {
    endAllInstruments(i);
    resetTimeline(i, milliseconds);
    // advance does nothing for a sustaining instance, so without this it would stay stuck at the
    // new position.
    if (instances[i].state == PlaybackState::Sustaining) instances[i].state = PlaybackState::Playing;
}

// ---- update

void AudioState::update(float seconds) {
    if (shutDown) return;
    // A negative, infinite or NaN time counts as a step of 0: timelines stand still, yet starting
    // instances still start and callbacks are delivered.
    const double step = std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) * 1000.0 : 0.0;
    placeListener(step);
    // Instances created by callbacks during this update wait for the next one.
    const std::uint32_t count = static_cast<std::uint32_t>(instances.size());
    for (std::uint32_t i = 1; i < count; ++i)
        if (instances[i].live) advance(i, step);
    // Comes before settle because programmer sounds are supplied in this delivery, and settle
    // needs their ends.
    deliver();
    for (std::uint32_t i = 1; i < count; ++i)
        if (instances[i].live) settle(i);
    // Delivers what settle queued, including Destroyed, which frees the slot before mix goes over
    // the table.
    deliver();
    mix();
}

void AudioState::placeListener(double step) {
    // Listeners leave the list as they are disabled, so every one here is enabled on an active object.
    AudioListener* first = nullptr;
    if (listeners.size() == 1) {
        first = listeners.front().get();
    } else if (!listeners.empty()) {
        // Several are rare and the hierarchy may have moved under them: ordered on each update.
        std::vector<int> firstPlace;
        for (const Ref<AudioListener>& ref : listeners) {
            AudioListener* l = ref.get();
            if (!l) continue;
            // Places compare element by element: {0, 2} comes before {1}, and {0} before {0, 2}.
            std::vector<int> place = lookupPlace(l->gameObject());
            if (!first || place < firstPlace) {
                first = l;
                firstPlace = std::move(place);
            }
        }
    }
    if (!first) return;
    const Transform& t = first->transform();
    if (placing.get() != first) {
        placing = first;
        listener.position = t.position();
        listener.velocity = Vector3::zero();
        // Noted at the takeover, so the next update measures only the movement made after it.
        placingVersion = t.version();
    } else {
        follow(listener, t, placingVersion, step);
    }
    listener.up = t.up();
}

// Only queues callbacks, so the slot table cannot move while it runs. Apart from the end of a loop
// pass, endings are left to settle.
void AudioState::advance(std::uint32_t i, double step) {
    InstanceSlot& slot = instances[i];
    // Done before the state is looked at, so stopped, sustaining and paused instances follow their
    // object too. When the transform, or the body it was attached with, is gone, the instance
    // stays where it last was.
    if (slot.attached) {
        const Transform* t = slot.follow.get();
        if (!t || (slot.hasBody && !slot.body))
            slot.attached = false;
        else
            follow(slot.attributes, *t, slot.followVersion, step);
    }

    switch (slot.state) {
    case PlaybackState::Stopped:
    case PlaybackState::Sustaining: return;
    // The first update uses none of its step: what lies at the start position is triggered, and
    // time runs from the next update on. A paused instance gets this far as well.
    case PlaybackState::Starting:
        slot.state = PlaybackState::Playing;
        post(i, CallbackType::Started);
        trigger(i);
        return;
    case PlaybackState::Playing:
    case PlaybackState::Stopping: break;
    }
    if (slot.paused) return;
    // The fade runs in plain time, not scaled by pitch; a pause freezes it together with the
    // timeline.
    if (slot.state == PlaybackState::Stopping) slot.fadeLeft -= step;

    const EventData& e = *slot.event;
    double to = slot.position + step * slot.pitch;
    // With loopEnd 1000, position 990 and a step of 30, all up to 1000 is triggered and ended,
    // then the new pass goes to 20. If the step spans several passes, those in between raise no
    // callbacks.
    if (e.loop && slot.loopEnd > 0 && to >= slot.loopEnd) {
        // Finish this pass: what it still holds is reached, then ended, and the next pass begins.
        slot.position = slot.loopEnd;
        trigger(i);
        endAllInstruments(i);
        to = math::modulo(to - slot.loopEnd, slot.loopEnd);
        resetTimeline(i, 0);
    }
    InstanceSlot& s = instances[i];
    // With the sustain point at 800, a step from 790 to 820 is held at 800 and the rest of it
    // dropped. An armed cue lets it through to 820 and is used up.
    if (e.sustain >= 0 && !s.sustainPassed && s.position <= e.sustain && to >= e.sustain) {
        if (s.cueArmed) {
            s.cueArmed = false;
            s.sustainPassed = true;
        } else {
            to = e.sustain;
            // An instance fading out is held at the point too, but stays Stopping so that its fade
            // goes on.
            if (s.state == PlaybackState::Playing) s.state = PlaybackState::Sustaining;
        }
    }
    s.position = to;
    trigger(i);
}

void AudioState::trigger(std::uint32_t i) {
    InstanceSlot& slot = instances[i];
    const EventData& e = *slot.event;
    for (std::size_t k = 0; k < slot.instruments.size(); ++k) {
        InstrumentState& in = slot.instruments[k];
        const InstrumentDescription& d = e.instruments[k];
        // The phase, like markerPassed below, lets each item trigger once per pass, however often
        // the position is checked.
        if (in.phase != InstrumentState::Idle || d.start > slot.position) continue;
        if (d.kind == InstrumentKind::Sound) {
            in.phase = InstrumentState::Active;
            in.end = d.start + d.length;
            post(i, CallbackType::SoundPlayed, static_cast<int>(k));
        } else {
            in.phase = InstrumentState::Requested;
            // A placeholder: the real end is set in dispatch once the callback has given a sound.
            in.end = d.start;
            in.props = ProgrammerSoundProperties{d.name, Sound{}, -1};
            post(i, CallbackType::CreateProgrammerSound, static_cast<int>(k));
        }
    }
    for (std::size_t m = 0; m < slot.markerPassed.size(); ++m) {
        if (slot.markerPassed[m] || e.markers[m].position > slot.position) continue;
        slot.markerPassed[m] = 1;
        post(i, CallbackType::TimelineMarker, static_cast<int>(m));
    }
}

void AudioState::settle(std::uint32_t i) {
    InstanceSlot& slot = instances[i];
    // A sustaining instance stands still, so nothing in it can run out.
    if (slot.state == PlaybackState::Playing || slot.state == PlaybackState::Stopping) {
        bool holding = false;
        for (std::size_t k = 0; k < slot.instruments.size(); ++k) {
            InstrumentState& in = slot.instruments[k];
            if (in.phase == InstrumentState::Active && in.end <= slot.position)
                endInstrument(i, static_cast<int>(k));
            else if (in.phase == InstrumentState::Active || in.phase == InstrumentState::Requested)
                holding = true;
        }
        InstanceSlot& s = instances[i];
        // A loop or snapshot runs until it is stopped. Other events end at their end, but not
        // while an instrument holds them: with end 2000 and a programmer sound from 500 lasting
        // 3000, the stop comes at 3500.
        if (s.state == PlaybackState::Stopping && s.fadeLeft <= 0)
            finishStop(i);
        else if (!s.event->loop && !s.event->snapshot && !holding && s.position >= s.end)
            finishStop(i);
    }
    InstanceSlot& s = instances[i];
    // The flag keeps Destroyed from being queued again should its delivery slip to a later update.
    if (s.released && s.state == PlaybackState::Stopped && !s.freeQueued) {
        s.freeQueued = true;
        post(i, CallbackType::Destroyed);
    }
}

void AudioState::deliver() {
    for (int round = 0; round < deliveryRounds && !queue.empty(); ++round) {
        // Swapped out so that callbacks posted during the round go into the other list, not the
        // one being walked. What is left after the last round waits in the queue.
        delivering.swap(queue);
        for (const PendingCallback& p : delivering) dispatch(p);
        delivering.clear();
    }
}

void AudioState::dispatch(const PendingCallback& p) {
    if (instances[p.index].generation != p.generation || !instances[p.index].live) return;
    const EventInstance handle = handleOf(p.index);
    // A copy: the callback may replace its own registration or create instances (moving the table).
    EventCallback callback;
    // A callback that is absent or masked out is merely not called; the bookkeeping below still
    // happens.
    if (instances[p.index].callback && (instances[p.index].mask & maskOf(p.type)) != 0)
        callback = instances[p.index].callback;
    CallbackParameters params;

    switch (p.type) {
    case CallbackType::CreateProgrammerSound: {
        ProgrammerSoundProperties props = instances[p.index].instruments[p.item].props;
        params.programmerSound = &props;
        const Result r = callback ? callback(p.type, handle, params) : Result::EventNotFound;
        SoundSlot* given = r == Result::Ok ? sound(props.sound) : nullptr;
        // A sound handed over together with a failing result is not used, so it is released here.
        if (r != Result::Ok && sound(props.sound)) releaseSound(props.sound);
        InstanceSlot& slot = instances[p.index];
        if (slot.generation != p.generation) return;
        InstrumentState& in = slot.instruments[p.item];
        if (in.phase != InstrumentState::Requested) {
            // Ended while its request was queued: nobody else will release what was given.
            if (given) releaseSound(props.sound);
            return;
        }
        in.phase = InstrumentState::Active;
        if (!given) {
            props.sound = Sound{};
            props.subsoundIndex = -1;
        }
        // A sound of 1200 ms given to an instrument at 500 ends at 1700. Without a sound the end
        // equals the start, so settle ends the instrument as soon as it looks at it.
        in.end = slot.event->instruments[p.item].start + (given ? given->info.length : 0);
        in.props = std::move(props);
        return;
    }
    case CallbackType::DestroyProgrammerSound: {
        // Taken from the queue entry, as the slot's own copy has been cleared.
        ProgrammerSoundProperties props = p.props;
        params.programmerSound = &props;
        if (callback) callback(p.type, handle, params);
        return;
    }
    case CallbackType::TimelineMarker: {
        const TimelineMarkerProperties marker = instances[p.index].event->markers[p.item];
        params.marker = &marker;
        if (callback) callback(p.type, handle, params);
        return;
    }
    case CallbackType::SoundPlayed:
    case CallbackType::SoundStopped: {
        // Holds the event's data for the length of the call, whatever the callback does to the
        // instance.
        const std::shared_ptr<const EventData> event = instances[p.index].event;
        params.soundName = event->instruments[p.item].name;
        if (callback) callback(p.type, handle, params);
        return;
    }
    case CallbackType::Destroyed:
        if (callback) callback(p.type, handle, params);
        // Freed only after the callback, so the handle passed to it still carries the slot's
        // generation; freed also when there is no callback.
        free(p.index);
        return;
    default:
        if (callback) callback(p.type, handle, params);
        return;
    }
}

void AudioState::free(std::uint32_t i) {
    InstanceSlot& slot = instances[i];
    if (!slot.live) return;
    DescriptionSlot& d = descriptions[slot.description];
    // The description's slot may have been given to another event since, whose count must not
    // drop.
    if (d.live && d.generation == slot.descriptionGeneration) --d.instances;
    slot.live = false;
    ++slot.generation;
    slot.event.reset();
    slot.callback = nullptr;
    slot.instruments.clear();
    --liveInstances;
    freeInstances.push_back(i);
}

// Takes two passes, because every voice is scaled by the product of all snapshots, wherever they
// stand in the table.
void AudioState::mix() {
    float snapshots = 1;
    for (std::uint32_t i = 1; i < instances.size(); ++i) {
        const InstanceSlot& s = instances[i];
        if (!s.live || !s.event->snapshot || !audible(s.state)) continue;
        float weight = 1;
        if (s.state == PlaybackState::Stopping && s.event->fadeOut > 0)
            weight = static_cast<float>(std::clamp(s.fadeLeft / s.event->fadeOut, 0.0, 1.0));
        // A snapshot volume of 0.4 scales by 0.4 at full weight and by 1 - 0.6 * 0.5 = 0.7 halfway
        // through its fade; both together give 0.28.
        snapshots *= 1 - (1 - s.event->snapshotVolume) * weight;
    }
    voices.clear();
    for (std::uint32_t i = 1; i < instances.size(); ++i) {
        InstanceSlot& s = instances[i];
        s.heard = 0;
        if (!s.live || s.event->snapshot) continue;
        // Starting and paused instances still get a voice, at volume 0, so the output keeps seeing
        // them.
        if (s.state == PlaybackState::Stopped) continue;
        float v = 0;
        if (audible(s.state) && !s.paused) {
            v = s.volume * snapshots;
            if (s.state == PlaybackState::Stopping)
                v *= s.event->fadeOut > 0
                         ? static_cast<float>(std::clamp(s.fadeLeft / s.event->fadeOut, 0.0, 1.0))
                         : 0.0f;
            if (s.event->is3D) {
                const float lo = s.properties[3] >= 0 ? s.properties[3] : s.event->minDistance;
                // Kept at or above the near distance. When both are equal, the checks below never
                // reach the division by zero.
                const float hi = std::max(lo, s.properties[4] >= 0 ? s.properties[4] : s.event->maxDistance);
                // With distances 10 and 50, an instance 20 away keeps 1 - 10 / 40 = 0.75 of its
                // volume.
                const float d = Vector3::distance(s.attributes.position, listener.position);
                // Linear rolloff between the two distances.
                if (d >= hi)
                    v = 0;
                else if (d > lo)
                    v *= 1 - (d - lo) / (hi - lo);
            }
        }
        s.heard = v;
        voices.push_back({handleOf(i), v});
    }
    // Without an output the volumes are still worked out and kept in the instances.
    if (output) output->mix(voices);
}

} // namespace engine::audio
