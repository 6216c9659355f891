/*
 * Drives each request from send to the completion of its task. begin either hands a request to the
 * transport under a fresh id in pending_, or parks it in refused_ with its error. poll then
 * completes the parked ones, matches the transport's replies to pending_ by id, and passes each to
 * finish or, for a redirect, to follow, which goes back through begin. Deadlines are checked last,
 * so a reply that arrives in the same poll as the deadline still counts.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WebUrl.h"

namespace engine::net {
namespace {

double now() { return Time::clock().realtime; }

// The address without query, fragment and user part, for log lines: those may carry secrets.
std::string shownUrl(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const std::size_t hostStart = shown.find("://");
    const std::size_t at = shown.find('@');
    if (hostStart != std::string::npos && at != std::string::npos && at < shown.find('/', hostStart + 3))
        shown.erase(hostStart + 3, at - hostStart - 2);
    return shown;
}

// scheme://host[:port], lower case, so a redirect to another host can be told apart.
std::string origin(const std::string& url) {
    const std::size_t hostStart = url.find("://");
    // The search starts behind "://", as the scheme's own slashes would otherwise end the origin
    // at once.
    std::string o =
        url.substr(0, url.find_first_of("/?#", hostStart == std::string::npos ? 0 : hostStart + 3));
    for (char& c : o)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return o;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

Http::Http(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {}

Http::~Http() { cancelAll("the engine shut down"); }

void Http::setTransport(std::unique_ptr<Transport> transport) {
    // Must come before the swap: the ids in flight mean something only to the transport that
    // started them.
    cancelAll("the transport was replaced");
    transport_ = std::move(transport);
}

Task<HttpResponse> Http::send(HttpRequest request) {
    ENGINE_ASSERT_MAIN_THREAD();
    Pending p;
    // Set once and carried through every redirect: a request sent at 100 with a 30 second limit
    // ends at the first poll from 130 on, however many hops it made. It is read here because the
    // next line moves the request away.
    p.deadline = now() + request.timeoutSeconds;
    p.request = std::move(request);
    Task<HttpResponse> task = p.source.task();
    begin(std::move(p));
    return task;
}

void Http::begin(Pending p) {
    std::string problem = webUrlProblem(p.request.url);
    if (problem.empty() && !transport_) problem = "no outside requests in this run";
    if (!problem.empty()) {
        Log::warning("[Http] " + p.request.method + " refused: " + problem);
        refused_.emplace_back(std::move(p.source), HttpResponse{0, {}, "refused: " + problem});
        return;
    }
    const std::uint64_t id = ++nextId_;
    // Stored before the start, so the transport is given the map's own copy; growth of the map
    // does not move it, and it lives until the entry is erased.
    auto& stored = pending_.emplace(id, std::move(p)).first->second;
    transport_->start(id, stored.request);
}

void Http::finish(std::uint64_t id, HttpResponse response) {
    auto it = pending_.find(id);
    // An id that has already ended is ignored, so a request completes at most once.
    if (it == pending_.end()) return;
    // Taken out first because the erase below destroys the entry, which the log line still needs.
    CompletionSource<HttpResponse> source = std::move(it->second.source);
    if (!response.error.empty())
        Log::warning("[Http] " + it->second.request.method + " " + shownUrl(it->second.request.url) +
                     " failed: " + response.error);
    pending_.erase(it);
    source.trySetResult(std::move(response));
}

void Http::follow(std::uint64_t id, const std::string& location, int status) {
    auto it = pending_.find(id);
    // With a limit of 5, five redirects are followed and the sixth ends the request; with 0 the
    // first one does. The caller has already checked that the id is pending.
    if (it->second.redirects >= it->second.request.maxRedirects) {
        finish(id,
               {status, {}, "more than " + std::to_string(it->second.request.maxRedirects) + " redirects"});
        return;
    }
    Pending p = std::move(it->second);
    pending_.erase(it);
    ++p.redirects;
    // Compared before the url is overwritten below. Names are lowered first because header names
    // ignore case, so "Cookie" goes too; the other headers travel on.
    if (origin(location) != origin(p.request.url))
        std::erase_if(p.request.headers, [](const auto& h) {
            std::string name = h.first;
            for (char& c : name)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return name == "authorization" || name == "cookie";
        });
    // As browsers do: a 303, and a 301 or 302 after a POST, fetch the new address with GET.
    if (status == 303 || ((status == 301 || status == 302) && p.request.method == "POST")) {
        p.request.method = "GET";
        p.request.body.clear();
    }
    p.request.url = location;
    // Checks the new address like a first one. A refused target waits in refused_ for the next
    // poll, since this poll has already emptied that list.
    begin(std::move(p));
}

void Http::poll() {
    ENGINE_ASSERT_MAIN_THREAD();
    // Comes before the transport check, because without a transport every request ends up in this
    // list.
    for (auto& [source, response] : std::exchange(refused_, {})) source.trySetResult(std::move(response));
    if (!transport_) return;
    ended_.clear();
    transport_->poll(ended_);
    for (auto& [id, reply] : ended_) {
        auto it = pending_.find(id);
        // A reply whose request has already ended is dropped.
        if (it == pending_.end()) continue;
        if (!reply.error.empty()) {
            // The order of the cases matters: an error wins over everything, and the size cap
            // applies to redirects as well. A body of exactly the maximum passes, and a redirect
            // status without a location is returned as an ordinary answer.
            finish(id, {reply.status, {}, reply.error});
        } else if (reply.body.size() > it->second.request.maxResponseBytes) {
            finish(id, {reply.status,
                        {},
                        "response larger than " + std::to_string(it->second.request.maxResponseBytes) +
                            " bytes"});
        } else if (isRedirect(reply.status) && !reply.location.empty()) {
            follow(id, reply.location, reply.status);
        } else {
            finish(id, {reply.status, std::move(reply.body), {}});
        }
    }
    if (pending_.empty()) return;
    const double t = now();
    // Ids are gathered first, since finish erases from the map being walked.
    std::vector<std::uint64_t> late;
    for (const auto& [id, p] : pending_)
        if (t >= p.deadline) late.push_back(id);
    for (std::uint64_t id : late) {
        transport_->cancel(id);
        finish(id, {0, {}, "timed out"});
    }
}

void Http::cancelAll(const std::string& error) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, p] : pending_) ids.push_back(id);
    for (std::uint64_t id : ids) {
        if (transport_) transport_->cancel(id);
        finish(id, {0, {}, error});
    }
    for (auto& [source, response] : std::exchange(refused_, {})) source.trySetResult(std::move(response));
}

} // namespace engine::net
