/*
 * Runs HTTP requests on a libcurl multi handle without blocking. Starting a request builds an easy
 * handle and adds it to the multi handle; each poll advances the transfers and hands over the
 * replies of those that ended, while a cancelled request vanishes without a reply. An Exchange in
 * open_ owns what a request needs, and libcurl keeps raw pointers into it, so an easy handle must
 * leave the multi handle before its Exchange is destroyed.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine::net {

struct CurlTransport::Exchange {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body; // the request's, kept alive while libcurl sends it
    std::string received;
    std::size_t cap = 0;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still refers to the header list, which libcurl does
    // not copy.
    ~Exchange() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* multiOf(void* m) { return static_cast<CURLM*>(m); }

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* x = static_cast<CurlTransport::Exchange*>(user);
    const std::size_t n = size * count;
    // A chunk that would pass the cap is refused whole: with a cap of 100 and 90 bytes held, 20
    // more end the transfer. The flag lets poll tell this from other write errors.
    if (x->received.size() + n > x->cap) {
        x->overCap = true;
        return 0; // ends the transfer
    }
    x->received.append(data, n);
    return n;
}

// The lower bound keeps zero or a negative time from reaching libcurl as 0, which would mean no
// timeout; 2.5 gives 2500.
long milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 86400.0) * 1000); }

} // namespace

CurlTransport::CurlTransport() {
    // Once per process, on the main thread, before the first handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = curl_multi_init();
}

CurlTransport::~CurlTransport() {
    for (auto& [id, x] : open_) curl_multi_remove_handle(multiOf(multi_), x->easy);
    open_.clear();
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

void CurlTransport::start(std::uint64_t id, const HttpRequest& request) {
    auto x = std::make_unique<Exchange>();
    x->id = id;
    x->cap = request.maxResponseBytes;
    x->body = request.body;
    x->easy = multi_ ? curl_easy_init() : nullptr;
    if (!x->easy) {
        // Kept with a null easy handle, so the failure is delivered through poll like every other
        // ending.
        open_.emplace(id, std::move(x));
        return; // poll reports it
    }
    CURL* e = x->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(request.timeoutSeconds));
    // Can stop a transfer early when the server announces its length; receive counts the bytes
    // that really arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, x->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, x.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, x.get());
    if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl does not copy this data, so it must point into the Exchange and not into the
        // caller's request. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, x->body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(x->body.size()));
    }
    for (const auto& [name, value] : request.headers)
        x->headers = curl_slist_append(x->headers, (name + ": " + value).c_str());
    if (x->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, x->headers);
    curl_multi_add_handle(multiOf(multi_), e);
    open_.emplace(id, std::move(x));
}

void CurlTransport::cancel(std::uint64_t id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    if (it->second->easy) curl_multi_remove_handle(multiOf(multi_), it->second->easy);
    open_.erase(it);
}

void CurlTransport::poll(std::vector<std::pair<std::uint64_t, TransportReply>>& ended) {
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->second->easy) {
            ++it;
            continue;
        }
        ended.emplace_back(it->first, TransportReply{0, {}, {}, "the HTTP library could not start"});
        it = open_.erase(it);
    }
    if (!multi_ || open_.empty()) return;
    int running = 0;
    // Does whatever work is possible now and returns without waiting.
    curl_multi_perform(multiOf(multi_), &running);
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multiOf(multi_), &queued)) {
        if (m->msg != CURLMSG_DONE) continue;
        Exchange* x = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&x));
        TransportReply reply;
        const CURLcode code = m->data.result;
        long status = 0;
        curl_easy_getinfo(x->easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        // Tested before the general failure, since going over the cap also ends in an error code.
        if (x->overCap || code == CURLE_FILESIZE_EXCEEDED) {
            reply.error = "response larger than " + std::to_string(x->cap) + " bytes";
        } else if (code != CURLE_OK) {
            reply.error = x->errorText[0] ? x->errorText : curl_easy_strerror(code);
        } else {
            reply.body = std::move(x->received);
            char* location = nullptr;
            // The address belongs to the easy handle, so it is copied into the reply before the
            // Exchange goes.
            if (curl_easy_getinfo(x->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                reply.location = location;
        }
        // Copied out first: erasing the entry destroys x, and removing the handle invalidates the
        // message m.
        const std::uint64_t id = x->id;
        curl_multi_remove_handle(multiOf(multi_), x->easy);
        open_.erase(id);
        ended.emplace_back(id, std::move(reply));
    }
}

} // namespace engine::net
