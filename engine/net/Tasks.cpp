/*
 * Owns the frames of started tasks and decides when they continue. Each is a root with an id;
 * completions and expired timers put a coroutine handle with its root's id into ready_, which run
 * drains. The id matters because a handle alone cannot tell whether its frame still exists. Ended
 * and abandoned roots alike are destroyed through cancel.
 */
#include "engine/net/Tasks.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetSystem.h"

#include <algorithm>

namespace engine::net {

namespace detail {

void queueResume(std::coroutine_handle<> h, std::uint64_t root) {
    // A completion after the runner has gone (engine shutdown) wakes nobody: every task is cancelled.
    Engine* e = Engine::currentOrNull();
    NetSystem* net = e ? e->system<NetSystem>() : nullptr;
    if (net) net->tasks().queue(h, root);
}

void logUnobserved(const std::string& error) {
    Log::warning("[Tasks] a task failed and nobody awaited it: " + error);
}

} // namespace detail

Tasks::~Tasks() { cancelAll(); }

std::uint64_t Tasks::add(std::coroutine_handle<> frame, Component* owner) {
    ENGINE_ASSERT_MAIN_THREAD();
    const std::uint64_t id = ++nextRoot_;
    roots_.emplace(id, Root{frame, Ref<Object>(owner), owner != nullptr});
    if (owner) ++ownedCount_;
    return id;
}

void Tasks::cancel(std::uint64_t root) {
    auto it = roots_.find(root);
    if (it == roots_.end()) return;
    if (it->second.owned) --ownedCount_;
    std::coroutine_handle<> frame = it->second.frame;
    // Erased before the frame is destroyed, as destructors run by that may call back into the
    // runner and must find the root gone.
    roots_.erase(it);
    frame.destroy();
}

void Tasks::resumeRoot(std::uint64_t root, std::coroutine_handle<> h) {
    h.resume();
    // Looked up afresh, since the resumed code may have added or cancelled roots. The handle may
    // belong to an inner coroutine, so the root's own frame is asked whether it has ended.
    auto it = roots_.find(root);
    if (it != roots_.end() && it->second.frame.done()) cancel(root);
}

void Tasks::queue(std::coroutine_handle<> h, std::uint64_t root) {
    if (!closed_) ready_.push_back({h, root});
}

void Tasks::addTimer(double seconds, std::coroutine_handle<> h, std::uint64_t root) {
    timers_.push_back({Time::timeAsDouble() + seconds, h, root});
}

void Tasks::removeTimer(std::coroutine_handle<> h) {
    std::erase_if(timers_, [&](const Timer& t) { return t.h == h; });
}

void Tasks::run() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (ownedCount_ > 0) {
        std::vector<std::uint64_t> orphans;
        for (const auto& [id, r] : roots_)
            if (r.owned && !r.owner) orphans.push_back(id);
        for (std::uint64_t id : orphans) cancel(id);
    }
    if (!timers_.empty()) {
        const double now = Time::timeAsDouble();
        std::erase_if(timers_, [&](const Timer& t) {
            // The tolerance absorbs rounding: 0.1 + 0.2 is stored slightly above 0.3, yet is due
            // at 0.3.
            if (t.due > now + 1e-9) return false;
            ready_.push_back({t.h, t.root});
            return true;
        });
    }
    while (!ready_.empty()) {
        // Resumed tasks may queue more, which would upset a loop over ready_ itself; the outer
        // loop takes those in the same frame.
        std::swap(resuming_, ready_);
        for (const Ready& r : resuming_)
            // A root cancelled meanwhile took its frames with it.
            if (roots_.count(r.root)) resumeRoot(r.root, r.h);
        resuming_.clear();
    }
}

void Tasks::cancelAll() {
    // Destroyed frames fail their tasks, which would otherwise queue waiters about to be destroyed
    // too.
    closed_ = true;
    while (!roots_.empty()) cancel(roots_.begin()->first);
    timers_.clear();
    ready_.clear();
    closed_ = false;
}

} // namespace engine::net
