/*
 * Runs coroutines as routines owned by components. World::startRoutine moves the coroutine frame
 * into a RoutineState and runs it at once up to its first suspension. The await_suspend functions
 * write into that state what the routine waits for, and resumeFrameRoutines and
 * resumeFixedRoutines read it to decide which routines go on. Routines are kept by id and looked
 * up again after foreign code has run, because resuming one can start or end others.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the current exception's type is recovered; nothing leaves this
        // function, so a failing routine does not unwind into the scheduler.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("Routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    World& w = World::current();
    RoutineState* parent = awaiting.promise().state;
    auto* owner = static_cast<Component*>(Object::resolve(parent->owner));
    // Returning false lets the awaiting routine carry on without suspending.
    if (!owner) return false;
    Routine child(release());
    RoutineHandle h = w.startRoutine(*owner, std::move(child));
    RoutineState* c = w.routine(h.id);
    // An id that is not found also covers a child that was refused because its owner is inactive.
    if (!c) return false; // ran to its end at once
    // The link is made only after the child's first run, so a child that ends during that run
    // cannot resume a parent that has not suspended yet.
    c->parent = parent->id;
    parent->kind = RoutineState::Wait::Routine;
    parent->waitingFor = h.id;
    parent->suspendFrame = Time::frameCount();
    return true;
}

bool RoutineHandle::running() const {
    World* w = World::currentOrNull();
    return w && id != 0 && w->routineRunning(id);
}

bool RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    World& w = World::current();
    RoutineState* target = w.routine(id);
    // Unlike awaiting a Routine, waiting on a handle does not set the target's parent, so the
    // waiter goes on at a later frame pass instead of right when the target ends.
    if (!target || target->stopped) return false;
    RoutineState* self = h.promise().state;
    // Several routines may wait for one; each polls its target's end in the frame phase.
    self->kind = RoutineState::Wait::Routine;
    self->waitingFor = id;
    self->suspendFrame = Time::frameCount();
    return true;
}

namespace wait {

// Each wait suspends, even for zero seconds or a condition that already holds.
bool Awaiter::await_ready() const { return false; }

bool Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineState* s = h.promise().state;
    s->suspendFrame = Time::frameCount();
    switch (kind) {
    case Kind::NextFrame: s->kind = RoutineState::Wait::NextFrame; break;
    case Kind::ScaledSeconds:
        s->kind = RoutineState::Wait::ScaledSeconds;
        // The deadline is absolute: seconds(2) awaited at time 5 stores 7, and the first frame
        // pass at or after 7 resumes it.
        s->resumeAt = Time::timeAsDouble() + seconds;
        break;
    case Kind::RealSeconds:
        s->kind = RoutineState::Wait::RealSeconds;
        s->resumeAt = static_cast<double>(Time::unscaledTime()) + seconds;
        break;
    case Kind::Condition:
        s->kind = RoutineState::Wait::Condition;
        s->condition = std::move(condition);
        s->conditionExpected = seconds == 0; // 0: wait until true; 1: wait while true
        break;
    case Kind::EndOfFrame: s->kind = RoutineState::Wait::EndOfFrame; break;
    case Kind::FixedStep: s->kind = RoutineState::Wait::FixedStep; break;
    }
    return true;
}

Awaiter nextFrame() { return {Kind::NextFrame, 0, {}}; }
Awaiter seconds(double s) { return {Kind::ScaledSeconds, s, {}}; }
Awaiter realSeconds(double s) { return {Kind::RealSeconds, s, {}}; }
Awaiter until(std::function<bool()> condition) { return {Kind::Condition, 0, std::move(condition)}; }
Awaiter whileTrue(std::function<bool()> condition) { return {Kind::Condition, 1, std::move(condition)}; }
Awaiter endOfFrame() { return {Kind::EndOfFrame, 0, {}}; }
Awaiter fixedStep() { return {Kind::FixedStep, 0, {}}; }

} // namespace wait

// ---- the scheduler, in World ----------------------------------------------------------------

RoutineHandle World::startRoutine(Component& owner, Routine routine) {
    if (!routine) return {};
    if (!owner.alive() || !owner.gameObject().activeInHierarchy()) {
        Log::warning("Routine not started: '" + owner.gameObject().name() + "' is inactive.");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = ++lastRoutineId_;
    state->owner = owner.objectId();
    state->handle = routine.release();
    // The awaiters reach the state through the promise, so this must be set before the first
    // resume.
    state->handle.promise().state = state.get();
    RoutineState& s = *state;
    routines_.emplace(s.id, std::move(state));
    routineOrder_.push_back(s.id);
    routinesByOwner_[owner.objectId().index].push_back(s.id);
    // The first run may finish the routine and destroy s, so the id is copied beforehand.
    std::uint64_t id = s.id;
    resume(s);
    return {id};
}

RoutineState* World::routine(std::uint64_t id) const {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : it->second.get();
}

bool World::routineRunning(std::uint64_t id) const {
    RoutineState* s = routine(id);
    return s && !s->stopped;
}

void World::resume(RoutineState& s) {
    s.kind = RoutineState::Wait::None;
    s.condition = nullptr;
    // While this is set, finishRoutine only marks the routine as stopped, since a coroutine frame
    // must not be destroyed while it is executing.
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.stopped || s.handle.done()) finishRoutine(s);
}

void World::finishRoutine(RoutineState& s) {
    if (s.running) {
        // Stopped from inside itself: it ends when it next suspends.
        s.stopped = true;
        return;
    }
    // Erasing the state invalidates s, so what is needed afterwards is copied first.
    std::uint64_t id = s.id;
    std::uint64_t parent = s.parent;
    ObjectId owner = s.owner;
    s.handle.destroy();
    routines_.erase(id);
    // Ended ids stay in the start order until they are half of it, so ending is constant time.
    if (++endedInOrder_ * 2 > routineOrder_.size()) {
        std::erase_if(routineOrder_, [&](std::uint64_t r) { return !routines_.contains(r); });
        endedInOrder_ = 0;
    }
    if (auto it = routinesByOwner_.find(owner.index); it != routinesByOwner_.end()) {
        std::erase(it->second, id);
        if (it->second.empty()) routinesByOwner_.erase(it);
    }
    // A routine that awaited this one as its child goes on in the same frame.
    if (RoutineState* p = routine(parent); p && p->kind == RoutineState::Wait::Routine && p->waitingFor == id)
        resume(*p);
}

void World::stopRoutine(RoutineHandle handle) {
    if (RoutineState* s = routine(handle.id)) {
        // Without a parent, finishRoutine does not resume the awaiting routine from inside this
        // call; the next eligible frame pass finds the child gone and resumes it.
        s->parent = 0;
        finishRoutine(*s);
    }
}

void World::stopRoutinesOf(const Component& owner) {
    auto it = routinesByOwner_.find(owner.objectId().index);
    if (it == routinesByOwner_.end()) return;
    // A copy, because finishRoutine erases from the original list and may remove its map entry.
    std::vector<std::uint64_t> ids = it->second;
    for (std::uint64_t id : ids)
        if (RoutineState* s = routine(id); s && s->owner == owner.objectId()) {
            s->parent = 0;
            finishRoutine(*s);
        }
}

void World::resumeFrameRoutines() {
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::unscaledTime();
    // Resumed routines can change the start order, so the pass walks a copy; routines started
    // meanwhile are not in it.
    std::vector<std::uint64_t> ids = routineOrder_;
    for (std::uint64_t id : ids) {
        RoutineState* s = routine(id);
        // A routine that suspended in frame 10 is considered from frame 11 on, so a loop around
        // nextFrame advances once per frame.
        if (!s || s->running || s->stopped || s->suspendFrame >= frame) continue;
        bool go = false;
        switch (s->kind) {
        case RoutineState::Wait::NextFrame: go = true; break;
        case RoutineState::Wait::ScaledSeconds: go = now >= s->resumeAt; break;
        case RoutineState::Wait::RealSeconds: go = realNow >= s->resumeAt; break;
        case RoutineState::Wait::Condition:
            go = s->condition && s->condition() == s->conditionExpected;
            break;
        case RoutineState::Wait::Routine: go = !routineRunning(s->waitingFor); break;
        default: break;
        }
        if (!go) continue;
        // The condition is arbitrary code and may have stopped this very routine, hence the second
        // lookup.
        if (s = routine(id); s) resume(*s);
    }
}

void World::resumeFixedRoutines() {
    // Walking a copy means a routine that awaits another fixed step straight after resuming is
    // left for the next call instead of looping here.
    std::vector<std::uint64_t> ids = routineOrder_;
    for (std::uint64_t id : ids)
        if (RoutineState* s = routine(id); s && s->kind == RoutineState::Wait::FixedStep && !s->running)
            resume(*s);
}

} // namespace engine
