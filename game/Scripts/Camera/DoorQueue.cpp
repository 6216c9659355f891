#include "game/Scripts/Camera/DoorQueue.h"

#include <utility>

namespace Veskal {

void DoorQueue::Request(Action doorEnd, bool rising, const Ask& ask) {
    if (rising || !waiting_.empty())
        waiting_.push_back(std::move(doorEnd));
    else
        ask(std::move(doorEnd));
}

void DoorQueue::Pump(const std::function<bool()>& rising, const Ask& ask) {
    while (!waiting_.empty() && !rising()) {
        // Taken out first: the action may run inside `ask` and make a new request.
        Action next = std::move(waiting_.front());
        waiting_.pop_front();
        ask(std::move(next));
    }
}

} // namespace Veskal
