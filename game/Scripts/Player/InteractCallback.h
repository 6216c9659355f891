#pragma once
// The pick-up question an item asks before it is taken: a multicast delegate whose subscribers each
// answer, all in order of subscription, the last answer counting (true when nobody answers). It rides
// on engine::Event, so it keeps Event's rules: removal by token or by (object, member) identity, the
// most recent match first; a call runs over the subscribers present when it starts; subscribers whose
// owner is destroyed are skipped and give no answer.

#include "engine/core/Event.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace Veskal {

class ICharacterController;

class InteractCallback {
public:
    using Fn = std::function<bool(ICharacterController*)>;

    // Adds a callable; an owner Object, when given, makes it skip once the owner is destroyed.
    engine::EventToken add(Fn fn, const engine::Object* owner = nullptr) {
        return event_.add([fn = std::move(fn)](ICharacterController* c, bool& answer) { answer = fn(c); },
                          owner);
    }

    // Adds a member function of an object; removable by the same (object, member) pair.
    template <class T>
    void add(T* object, bool (T::*method)(ICharacterController*)) {
        const engine::Object* owner = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, T>) owner = object;
        const engine::EventToken token =
            add([object, method](ICharacterController* c) { return (object->*method)(c); }, owner);
        members_.push_back({object, keyOf(method), token});
    }

    bool remove(engine::EventToken token) {
        std::erase_if(members_, [&](const Member& m) { return m.token == token; });
        return event_.remove(token);
    }

    template <class T>
    bool remove(T* object, bool (T::*method)(ICharacterController*)) {
        const MethodKey key = keyOf(method);
        for (auto it = members_.rbegin(); it != members_.rend(); ++it)
            if (it->target == object && it->method == key) {
                const engine::EventToken token = it->token;
                members_.erase(std::next(it).base());
                return event_.remove(token);
            }
        return false;
    }

    // Asks every subscriber; the answer of the last one that ran, or true when none ran.
    bool invoke(ICharacterController* charController) {
        bool answer = true;
        event_.invoke(charController, answer);
        return answer;
    }

    void clear() {
        event_.clear();
        members_.clear();
    }
    bool empty() const { return event_.empty(); }
    std::size_t size() const { return event_.size(); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Member {
        const void* target;
        MethodKey method;
        engine::EventToken token;
    };

    template <class M>
    static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    engine::Event<ICharacterController*, bool&> event_;
    // The identities of the members added, for removal by (object, member).
    std::vector<Member> members_;
};

} // namespace Veskal
