/*
 * Calls the answer function inside start, then keeps its reply in open_ until poll has counted it
 * down or cancel drops it.
 */
#include "engine/net/FakeTransport.h"

#include <algorithm>

namespace engine::net {

void FakeTransport::start(std::uint64_t id, const HttpRequest& request) {
    requests_.push_back(request);
    FakeAnswer a = answer_(request);
    open_.push_back({id, a.afterFrames, std::move(a.reply)});
}

void FakeTransport::cancel(std::uint64_t id) {
    std::erase_if(open_, [&](const Exchange& e) { return e.id == id; });
}

void FakeTransport::poll(std::vector<std::pair<std::uint64_t, TransportReply>>& ended) {
    std::erase_if(open_, [&](Exchange& e) {
        // A count of 2 replies on the second poll; 0 replies on the first, just as 1 does.
        if (e.framesLeft < 0 || --e.framesLeft > 0) return false;
        ended.emplace_back(e.id, std::move(e.reply));
        return true;
    });
}

} // namespace engine::net
