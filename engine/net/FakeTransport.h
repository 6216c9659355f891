#pragma once
// A transport for tests and benchmarks: each request is answered by a function of the request, after
// the number of polls (frames) the answer names; nothing leaves the process.

#include "engine/net/Http.h"

#include <functional>

namespace engine::net {

struct FakeAnswer {
    int afterFrames = 1; // polls until the reply; a negative count never replies
    TransportReply reply;
};

class FakeTransport : public Transport {
public:
    explicit FakeTransport(std::function<FakeAnswer(const HttpRequest&)> answer)
        : answer_(std::move(answer)) {}

    void start(std::uint64_t id, const HttpRequest& request) override;
    void cancel(std::uint64_t id) override;
    void poll(std::vector<std::pair<std::uint64_t, TransportReply>>& ended) override;

    // Every request started, in order (redirects included).
    const std::vector<HttpRequest>& requests() const { return requests_; }

private:
    struct Exchange {
        std::uint64_t id;
        int framesLeft;
        TransportReply reply;
    };
    std::function<FakeAnswer(const HttpRequest&)> answer_;
    std::vector<Exchange> open_;
    std::vector<HttpRequest> requests_;
};

} // namespace engine::net
