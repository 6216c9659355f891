#pragma once
// Event<Args...>: the multicast delegate. Handlers are added by (object, member function) identity
// or as callables with a token; duplicates are allowed; remove takes the most recent match; invoke
// runs over a snapshot taken at the call (handlers added or removed meanwhile take effect at the next
// invoke), so a handler may remove itself or others; a handler whose owner Object has
// been destroyed is skipped.

#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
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

    // Adds a callable; an owner Object, when given, makes the handler skip once it is destroyed.
    EventToken add(Fn fn, const Object* owner = nullptr) {
        Handler h;
        h.token = ++lastToken_;
        h.fn = std::move(fn);
        if (owner) {
            h.owner = owner->objectId();
            h.hasOwner = true;
        }
        handlers_.push_back(std::move(h));
        return {h.token};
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
        handlers_.push_back(std::move(h));
    }

    // Removes the most recently added handler with this token; false when none.
    bool remove(EventToken token) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->token == token.id) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    // Removes the most recently added handler for this (object, member); false when none.
    template <class T, class M>
    bool remove(T* object, M method) {
        const auto key = methodKey(method);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->target == object && it->method == key) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        return false;
    }

    // Calls every handler present at the call, in the order added.
    void invoke(Args... args) {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        for (auto& h : snapshot) {
            if (h.hasOwner && !Object::resolve(h.owner)) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) { invoke(args...); }

    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Handler {
        std::uint64_t token = 0;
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

    std::vector<Handler> handlers_;
    std::uint64_t lastToken_ = 0;
};

} // namespace engine
