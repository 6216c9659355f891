#pragma once
// Door requests the compositor cannot take yet. It ignores a request while a fade is still rising,
// whose end action would then never run; so such a request waits here, and the waiting ones are made
// one at a time, oldest first, once no fade rises.

#include <deque>
#include <functional>

namespace Veskal {

class DoorQueue {
public:
    using Action = std::function<void()>;
    using Ask = std::function<void(Action)>;

    // Asks at once when nothing waits and no fade rises; otherwise keeps the request.
    void Request(Action doorEnd, bool rising, const Ask& ask);
    // Asks for the waiting requests while no fade rises; `rising` is read again after each.
    void Pump(const std::function<bool()>& rising, const Ask& ask);
    bool Empty() const { return waiting_.empty(); }

private:
    std::deque<Action> waiting_;
};

} // namespace Veskal
