#pragma once
// The transport of the program's windowed runs: libcurl's multi interface, driven by the poll of each
// frame with no thread of our own. Only http and https, TLS peers and host names verified, no redirect
// followed by libcurl (the client follows them itself), the response cut off at the request's size cap.

#include "engine/net/Http.h"

#include <memory>

namespace engine::net {

class CurlTransport : public Transport {
public:
    CurlTransport();
    ~CurlTransport() override;

    void start(std::uint64_t id, const HttpRequest& request) override;
    void cancel(std::uint64_t id) override;
    void poll(std::vector<std::pair<std::uint64_t, TransportReply>>& ended) override;

    struct Exchange;

private:
    void* multi_ = nullptr;
    std::unordered_map<std::uint64_t, std::unique_ptr<Exchange>> open_;
};

} // namespace engine::net
