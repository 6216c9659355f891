#pragma once
// Event<Args...>: the multicast delegate. Handlers are added by (object, member function) identity
// or as callables with a token; duplicates are allowed; remove takes the most recent match. Invoke
// calls the handlers present when it starts, in the order added: one removed meanwhile (by itself or
// another) that has not run yet does not run, and one added meanwhile waits for the next invoke. A
// handler whose owner Object has been destroyed is skipped and dropped. Invoke may nest.

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

namespace engine {

// Returned by Event::add for callables; pass to remove.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    // A copy takes the live handlers; it is not invoking.
    Event(const Event& other) : handlers_(other.liveHandlers()), lastToken_(other.lastToken_) {}
    Event& operator=(const Event& other) {
        ENGINE_ASSERT(depth_ == 0);
        if (this != &other) {
            handlers_ = other.liveHandlers();
            added_.clear();
            removed_ = 0;
            lastToken_ = other.lastToken_;
        }
        return *this;
    }
    // An event must outlive its own invoke.
    ~Event() { ENGINE_ASSERT(depth_ == 0); }

    // Adds a callable; an owner Object, when given, makes the handler skip once it is destroyed.
    EventToken add(Fn fn, const Object* owner = nullptr) {
        Handler h;
        h.token = ++lastToken_;
        h.fn = std::move(fn);
        if (owner) {
            h.owner = owner->objectId();
            h.hasOwner = true;
        }
        return {push(std::move(h))};
    }

    // Adds a member function of an object; removable by the same (object, member) pair.
    template <class T, class M>
    void add(T* object, M method) {
        Handler h;
        h.token = ++lastToken_;
        h.fn = [object, method](Args... args) { (object->*method)(args...); };
        h.target = object;
        h.method = methodKey(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            h.owner = static_cast<const Object*>(object)->objectId();
            h.hasOwner = true;
        }
        push(std::move(h));
    }

    // Removes the most recently added handler with this token; false when none.
    bool remove(EventToken token) {
        return token && removeLast([&](const Handler& h) { return h.token == token.id; });
    }

    // Removes the most recently added handler for this (object, member); false when none.
    template <class T, class M>
    bool remove(T* object, M method) {
        const auto key = methodKey(method);
        return removeLast([&](const Handler& h) { return h.target == object && h.method == key; });
    }

    // Calls every handler present at the call, in the order added.
    void invoke(Args... args) {
        // handlers_ neither grows nor shrinks while an invoke runs, so `h` stays put while it runs.
        const std::size_t n = handlers_.size();
        if (n == 0) return;
        ++depth_;
        for (std::size_t i = 0; i < n; ++i) {
            Handler& h = handlers_[i];
            if (!h.token) continue;
            if (h.hasOwner && !Object::resolve(h.owner)) {
                drop(h);
                continue;
            }
            h.fn(args...);
        }
        if (--depth_ == 0) settle();
    }
    void operator()(Args... args) { invoke(args...); }

    void clear() {
        for (Handler& h : handlers_)
            if (h.token) drop(h);
        added_.clear();
        if (depth_ == 0) settle();
    }
    bool empty() const { return size() == 0; }
    // Handlers that would run at the next invoke.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto* list : {&handlers_, &added_})
            n += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), live));
        return n;
    }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        std::uint64_t token = 0; // 0 once removed
        Fn fn;
        const void* target = nullptr;
        MethodKey method{};
        ObjectId owner;
        bool hasOwner = false;
    };

    template <class M>
    static MethodKey methodKey(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    static bool live(const Handler& h) { return h.token && (!h.hasOwner || Object::resolve(h.owner)); }

    std::uint64_t push(Handler h) {
        const std::uint64_t token = h.token;
        if (depth_ > 0) {
            added_.push_back(std::move(h));
            return token;
        }
        // Handlers of destroyed owners go whenever the list has doubled, also for an event never invoked.
        if (handlers_.size() >= sweepAt_) {
            std::erase_if(handlers_, [](const Handler& x) { return !live(x); });
            sweepAt_ = std::max<std::size_t>(kFirstSweep, 2 * handlers_.size());
        }
        handlers_.push_back(std::move(h));
        return token;
    }

    // Marks a handler removed; while an invoke runs its function is kept, since it may be the one running.
    void drop(Handler& h) {
        h.token = 0;
        ++removed_;
    }

    template <class P>
    bool removeLast(P&& matches) {
        for (auto it = added_.rbegin(); it != added_.rend(); ++it)
            if (matches(*it)) {
                added_.erase(std::next(it).base());
                return true;
            }
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->token && matches(*it)) {
                if (depth_ > 0)
                    drop(*it);
                else
                    handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    // After the outermost invoke: removed handlers go, added ones join.
    void settle() {
        if (removed_ > 0) {
            std::erase_if(handlers_, [](const Handler& h) { return !h.token; });
            removed_ = 0;
        }
        for (Handler& h : added_) handlers_.push_back(std::move(h));
        added_.clear();
    }

    std::vector<Handler> liveHandlers() const {
        std::vector<Handler> out;
        for (const auto* list : {&handlers_, &added_})
            std::copy_if(list->begin(), list->end(), std::back_inserter(out), live);
        return out;
    }

    static constexpr std::size_t kFirstSweep = 8;

    std::vector<Handler> handlers_; // in the order added; removed ones are marked until the invoke ends
    std::vector<Handler> added_;    // added while an invoke runs
    std::size_t removed_ = 0;       // marked handlers in handlers_
    std::size_t sweepAt_ = kFirstSweep;
    int depth_ = 0; // invokes running
    std::uint64_t lastToken_ = 0;
};

} // namespace engine
