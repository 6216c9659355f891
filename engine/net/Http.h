#pragma once
// The HTTP client: requests go through a transport (libcurl's multi interface in the program's windowed
// runs, a fake in tests, none in headless runs and replays) and end in the net module's phase of the
// frame, never inside `send`. The client refuses any address but http and https (engine/core/WebUrl.h),
// follows redirects itself up to the request's limit (checking each address, and dropping the
// Authorization header when the host changes), ends a request that outlives its timeout and refuses a
// response above its size cap. Header values are never written to the log.

#include "engine/net/Task.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 30;                           // the whole request, redirects included (real time)
    std::size_t maxResponseBytes = std::size_t{16} << 20; // a larger response ends in an error
    int maxRedirects = 5;
};

struct HttpResponse {
    int status = 0;    // 0 when no answer came
    std::string body;  // the bytes of the answer
    std::string error; // empty when an answer came (whatever its status)
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// What a transport reports for one exchange (no redirect followed).
struct TransportReply {
    int status = 0;
    std::string body;
    std::string location; // the redirect target as an absolute address, if the answer gave one
    std::string error;
};

// Carries single exchanges. The client calls it on the main thread only.
class Transport {
public:
    virtual ~Transport() = default;
    // Starts an exchange; its reply comes from a later poll.
    virtual void start(std::uint64_t id, const HttpRequest& request) = 0;
    // Drops an exchange that has not replied.
    virtual void cancel(std::uint64_t id) = 0;
    // Appends the exchanges that have ended.
    virtual void poll(std::vector<std::pair<std::uint64_t, TransportReply>>& ended) = 0;
};

class Http {
public:
    // Without a transport every request fails (no outside request in this run).
    explicit Http(std::unique_ptr<Transport> transport = nullptr);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Replaces the transport; requests in flight end with an error.
    void setTransport(std::unique_ptr<Transport> transport);
    Transport* transport() const { return transport_.get(); }

    // Sends the request; the task ends with the response (its error set when no answer came).
    Task<HttpResponse> send(HttpRequest request);
    // The phase: collects replies, follows redirects, ends timed-out and refused requests.
    void poll();
    // Ends every request in flight with `error`.
    void cancelAll(const std::string& error);
    std::size_t inFlight() const { return pending_.size(); }

private:
    struct Pending {
        HttpRequest request;
        CompletionSource<HttpResponse> source;
        double deadline = 0;
        int redirects = 0;
    };
    void begin(Pending pending);
    void finish(std::uint64_t id, HttpResponse response);
    void follow(std::uint64_t id, const std::string& location, int status);

    std::unique_ptr<Transport> transport_;
    std::unordered_map<std::uint64_t, Pending> pending_;
    std::vector<std::pair<CompletionSource<HttpResponse>, HttpResponse>> refused_;
    std::vector<std::pair<std::uint64_t, TransportReply>> ended_;
    std::uint64_t nextId_ = 0;
};

} // namespace engine::net
