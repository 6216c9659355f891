/*
 * Drives the HTTP client with no transport, with a fake one that answers by address, and with the
 * curl one against loopback servers. The run helper sends a request and steps engine frames until
 * its task is done or the frame budget is spent, then hands back the response. The fake covers
 * statuses, size limits, timeouts and redirects without a network. The loopback servers accept in
 * their own threads, so those requests get far larger budgets.
 */
#include "support/EngineFixture.h"

#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/NetSystem.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <thread>

using namespace engine;
using namespace engine::net;

namespace {

class HttpClient : public testsupport::EngineTest {
protected:
    // Installs a fake answering by address; returns it (owned by the client).
    FakeTransport& fake(std::function<FakeAnswer(const HttpRequest&)> answer) {
        auto t = std::make_unique<FakeTransport>(std::move(answer));
        // The pointer is empty after the move, so the reference is taken first. It is valid only
        // while the client keeps this transport.
        FakeTransport& ref = *t;
        http().setTransport(std::move(t));
        return ref;
    }
    // Stepping frames is what lets the request progress. A request still open after maxFrames
    // fails the test and yields a default response, so the missing result is never dereferenced.
    // EXPECT is used because ASSERT cannot return from a function with a value.
    HttpResponse run(HttpRequest request, int maxFrames = 200) {
        Task<HttpResponse> t = http().send(std::move(request));
        for (int i = 0; i < maxFrames && !t.done(); ++i) frames(1);
        EXPECT_TRUE(t.done());
        return t.done() ? *t.result().value : HttpResponse{};
    }
};

TEST_F(HttpClient, HeadlessRunsHaveNoTransportSoNothingLeavesTheProcess) {
    EXPECT_EQ(http().transport(), nullptr);
    EXPECT_EQ(run({.url = "https://example.org/"}).error, "refused: no outside requests in this run");
}

TEST_F(HttpClient, RepliesStatusesAndRefusals) {
    fake([](const HttpRequest& r) -> FakeAnswer {
        if (r.url.ends_with("/big")) return {1, {200, std::string(1001, 'x')}};
        if (r.url.ends_with("/never")) return {-1, {}};
        if (r.url.ends_with("/missing")) return {3, {404, "no"}};
        return {2, {200, "hello"}};
    });
    struct Case {
        HttpRequest request;
        int status;
        std::string body;
        std::string error;
    };
    // The /big body has 1001 bytes: a limit of 1001 lets it through, while 1000 drops the body but
    // keeps status 200. Timeouts and refused addresses report status 0, as no reply came.
    const std::vector<Case> cases = {
        {{.url = "http://h/ok"}, 200, "hello", ""},
        {{.url = "http://h/missing"}, 404, "no", ""},
        {{.url = "http://h/big", .maxResponseBytes = 1000}, 200, "", "response larger than 1000 bytes"},
        {{.url = "http://h/big", .maxResponseBytes = 1001}, 200, std::string(1001, 'x'), ""},
        {{.url = "http://h/never", .timeoutSeconds = 0.5}, 0, "", "timed out"},
        {{.url = "ftp://h/file"}, 0, "", "refused: not an http or https address"},
        {{.url = "file:///etc/passwd"}, 0, "", "refused: not an http or https address"},
    };
    for (const Case& c : cases) {
        const HttpResponse r = run(c.request);
        EXPECT_EQ(r.status, c.status) << c.request.url;
        EXPECT_EQ(r.body, c.body) << c.request.url;
        EXPECT_EQ(r.error, c.error) << c.request.url;
    }
    // Timed-out and refused requests must be released too, not just the answered ones.
    EXPECT_EQ(http().inFlight(), 0u);
}

TEST_F(HttpClient, RedirectsAreFollowedUpToTheLimitWithTheirAddressesChecked) {
    FakeTransport& t = fake([](const HttpRequest& r) -> FakeAnswer {
        const std::string tail = r.url.substr(r.url.rfind('/') + 1);
        if (tail == "ftp") return {1, {302, {}, "ftp://other/x"}};
        if (tail == "away") return {1, {303, {}, "https://other.example/landing"}};
        if (tail == "landing") return {1, {200, "landed"}};
        // Named endings are handled above, so only numbers reach stoi. Each number redirects to
        // the one below it: /3 goes to /2, /1 and /0, which is exactly three redirects, and /4
        // would need a fourth.
        const int hop = std::stoi(tail);
        return hop == 0 ? FakeAnswer{1, {200, "end"}}
                        : FakeAnswer{1, {307, {}, "http://h/" + std::to_string(hop - 1)}};
    });
    EXPECT_EQ(run({.url = "http://h/3", .maxRedirects = 3}).body, "end");
    EXPECT_EQ(run({.url = "http://h/4", .maxRedirects = 3}).error, "more than 3 redirects");
    EXPECT_EQ(run({.url = "http://h/ftp"}).error, "refused: not an http or https address");
    // A 303 turns the POST into a GET without a body. The host changes from h to other.example as
    // well, so Authorization must be dropped while Accept travels on.
    const HttpResponse away = run({.method = "POST",
                                   .url = "https://h/away",
                                   .headers = {{"Authorization", "Basic c2VjcmV0"}, {"Accept", "text/plain"}},
                                   .body = "{}"});
    EXPECT_EQ(away.body, "landed");
    // The last request the fake saw is the one to /landing, after the redirect.
    const HttpRequest& last = t.requests().back();
    EXPECT_EQ(last.method, "GET");
    EXPECT_TRUE(last.body.empty());
    EXPECT_EQ(last.headers, (std::vector<std::pair<std::string, std::string>>{{"Accept", "text/plain"}}))
        << "credentials stay with their host";
    // The credential must not show up in the log either.
    EXPECT_FALSE(log_->contains("c2VjcmV0"));
}

// A self-signed certificate for 127.0.0.1, written as PEM files for the TLS server.
void writeSelfSigned(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // Valid from now for 3600 seconds, so a refusal cannot be blamed on an expired certificate.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, so no
    // known authority vouches for it.
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers the fields set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen(certPath.c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen(keyPath.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    // The certificate holds its own reference to the key, so both are freed here.
    X509_free(cert);
    EVP_PKEY_free(key);
}

// Serves on a loopback port in its own thread for the test's length.
template <class Server>
struct Serving {
    // Only a reference is held, so the server must be declared before this object and outlive it.
    Server& server;
    int port;
    // Members are initialised in the order they are declared, so the port is bound before the
    // thread starts to listen on it.
    std::thread thread;
    // The socket listens from the bind on, so a request made before the accept loop runs waits for it.
    explicit Serving(Server& s)
        : server(s), port(s.bind_to_any_port("127.0.0.1")), thread([this] { server.listen_after_bind(); }) {}
    ~Serving() {
        // stop makes the accept loop return, so it must come before join, which would otherwise
        // wait forever. Destroying a thread that is still joinable would end the program.
        server.stop();
        thread.join();
    }
};

TEST_F(HttpClient, LoopbackRoundTripAndAnHttpsServerWithoutAValidCertificateIsRefused) {
    httplib::Server plain;
    plain.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        // Echoes one header and the body, so "t:ping" proves that both reached the server.
        res.set_content(req.get_header_value("X-Tag") + ":" + req.body, "text/plain");
    });
    Serving<httplib::Server> p(plain);
    http().setTransport(std::make_unique<CurlTransport>());
    const HttpResponse echoed = run({.method = "POST",
                                     .url = "http://127.0.0.1:" + std::to_string(p.port) + "/echo",
                                     .headers = {{"X-Tag", "t"}},
                                     .body = "ping",
                                     .timeoutSeconds = 60},
                                    100000);
    EXPECT_EQ(echoed.error, "");
    EXPECT_EQ(echoed.status, 201);
    EXPECT_EQ(echoed.body, "t:ping");

    writeSelfSigned(userDir_.path() + "/cert.pem", userDir_.path() + "/key.pem");
    httplib::SSLServer tls((userDir_.path() + "/cert.pem").c_str(), (userDir_.path() + "/key.pem").c_str());
    // Without a working TLS server the request would fail for some other reason and prove nothing
    // about certificates.
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    Serving<httplib::SSLServer> s(tls);
    const HttpResponse refused =
        run({.url = "https://127.0.0.1:" + std::to_string(s.port) + "/", .timeoutSeconds = 60}, 100000);
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.body.empty());
    // The error must name the certificate, which tells this refusal from a plain connection
    // failure.
    EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
    http().setTransport(nullptr); // closes the kept-alive connection, so the servers stop at once
}

} // namespace
