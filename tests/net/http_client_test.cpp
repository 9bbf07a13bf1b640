// The HTTP service against a real loopback server: what goes out (method, path, headers,
// body), statuses, bodies, redirects, time-outs and TLS trust.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "net/test_server.h"
#include "platform/http_client.h"

namespace {

using korven::nettest::RecordedRequest;
using korven::nettest::TestServer;
using korven::platform::HttpHandlers;
using korven::platform::HttpRequest;
using korven::platform::HttpResult;
using korven::platform::httpExchange;

// Pairs the returned result with what the handlers saw. The counters start at zero, so statusSeen
// of 0 after an exchange means that the status handler never ran.
struct Answer {
    HttpResult result;
    std::string body;
    int statusSeen = 0;
    int pieces = 0;
    size_t largestPiece = 0;
};

// The handlers write into the local answer by reference, so they must not be called after
// httpExchange returns. The result is stored last, next to the body already gathered piece by
// piece.
Answer fetch(const HttpRequest& request) {
    Answer a;
    HttpHandlers handlers;
    handlers.onStatus = [&](int status) {
        a.statusSeen = status;
        // Returning false declines the body. A 404 thus leaves statusSeen at 404, the body empty
        // and the result incomplete.
        return status == 200;
    };
    handlers.onBody = [&](const char* data, size_t size) {
        a.body.append(data, size);
        ++a.pieces;
        a.largestPiece = std::max(a.largestPiece, size);
        return true;
    };
    a.result = httpExchange(request, handlers);
    return a;
}

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// %XX escapes decoded, so a path reads the same whether or not the client escaped it.
std::string unescaped(const std::string& path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            out.push_back(static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(path[i]);
        }
    }
    return out;
}

TEST(HttpExchange, GetsAFileWithTheProductUserAgent) {
    TestServer& server = TestServer::get();
    server.putFile("get/plain.txt", "hello manifest");
    const Answer a = fetch(get(server.url("http", "/files/get/plain.txt?t=17")));
    EXPECT_EQ(a.result.status, 200);
    EXPECT_TRUE(a.result.complete);
    EXPECT_EQ(a.body, "hello manifest");
    // The log is shared by all tests of the run and is not cleared between them. A test that
    // counts requests needs a path prefix of its own, here the get directory, or requests from
    // elsewhere would add to the count.
    const auto requests = server.requests("/files/get/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/files/get/plain.txt?t=17");
    EXPECT_EQ(requests[0].header("User-Agent"), "KorvenAudioSuite/1.0");
    EXPECT_EQ(requests[0].headerCount("Accept"), 0);  // no accept types
    EXPECT_EQ(requests[0].headerCount("Pragma"), 0);
    EXPECT_EQ(requests[0].headerCount("Cache-Control"), 0);
}

TEST(HttpExchange, BypassingCachesAsksForNoCache) {
    TestServer& server = TestServer::get();
    server.putFile("fresh/m.json", "{}");
    HttpRequest r = get(server.url("http", "/files/fresh/m.json"));
    r.bypassCache = true;
    EXPECT_EQ(fetch(r).result.status, 200);
    const auto requests = server.requests("/files/fresh/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Pragma"), "no-cache");
}

TEST(HttpExchange, StatusesOtherThan200AreNotRead) {
    TestServer& server = TestServer::get();
    // The list includes 204, which carries no body by definition. It is still reported as
    // incomplete, because the status handler turns it down like the error statuses.
    for (int status : {404, 500, 204, 403}) {
        const Answer a = fetch(get(server.url("http", "/status/" + std::to_string(status) + "/x")));
        EXPECT_EQ(a.result.status, status);
        EXPECT_EQ(a.statusSeen, status);
        EXPECT_FALSE(a.result.complete);
        EXPECT_EQ(a.body, "") << status;
    }
}

TEST(HttpExchange, EmptyAndLargeBodies) {
    TestServer& server = TestServer::get();
    const Answer empty = fetch(get(server.url("http", "/empty/x")));
    EXPECT_EQ(empty.result.status, 200);
    EXPECT_EQ(empty.statusSeen, 200);
    EXPECT_TRUE(empty.result.complete);
    EXPECT_EQ(empty.body, "");

    HttpRequest big = get(server.url("http", "/size/300000/x"));
    // Reads of at most 65536 bytes need at least five pieces for 300000 bytes, since four reach
    // only 262144. More pieces are fine, as the network may deliver less per read.
    big.readChunk = 65536;
    const Answer a = fetch(big);
    EXPECT_TRUE(a.result.complete);
    ASSERT_EQ(a.body.size(), 300000u);
    // The offset 299990 is a multiple of ten, so the last ten bytes are one full run of the
    // digits. A lost or doubled byte earlier on would shift it.
    EXPECT_EQ(a.body.substr(299990), "0123456789");
    EXPECT_LE(a.largestPiece, 65536u);
    EXPECT_GE(a.pieces, 5);
}

// A body limit ends the exchange (incomplete) before a byte is read when the announced
// length passes it, and as soon as the bytes pass it when no length was announced.
TEST(HttpExchange, ABodyLimitOnTheAnnouncedLengthAndOnTheCount) {
    TestServer& server = TestServer::get();
    struct Case {
        std::string path;
        bool complete;
        size_t maxBody;  // most bytes handed over
    };
    const Case cases[] = {
        {"/size/1000/a", true, 1000},
        {"/huge/1001/a", false, 0},  // announced too long: not read at all
        {"/huge/400000000/a", false, 0},
        {"/chunked/1000/a", true, 1000},
        {"/chunked/5000/a", false, 1000},  // no length: read up to the limit
    };
    for (const Case& c : cases) {
        HttpRequest r = get(server.url("http", c.path));
        r.bodyLimit = 1000;
        r.readChunk = 300;
        const Answer a = fetch(r);
        EXPECT_EQ(a.result.status, 200) << c.path;
        EXPECT_EQ(a.result.complete, c.complete) << c.path;
        EXPECT_LE(a.body.size(), c.maxBody) << c.path;
        if (c.complete) {
            EXPECT_EQ(a.body.size(), 1000u) << c.path;
        }
    }
}

TEST(HttpExchange, ABodyHandlerCanStopTheTransfer) {
    TestServer& server = TestServer::get();
    size_t seen = 0;
    HttpHandlers handlers;
    // No status handler is set, so the body is read without asking. The piece that brings the
    // total to 10000 or more makes this return false, which ends the transfer: the status stays
    // 200 but the result is not complete.
    handlers.onBody = [&](const char*, size_t size) {
        seen += size;
        return seen < 10000;
    };
    const HttpResult r = httpExchange(get(server.url("http", "/size/2000000/x")), handlers);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.complete);
    EXPECT_LT(seen, 2000000u);
}

TEST(HttpExchange, RedirectsAreFollowed) {
    TestServer& server = TestServer::get();
    server.putFile("moved/target.txt", "arrived");
    for (const char* code : {"301", "302", "307"}) {
        const Answer a = fetch(get(server.url("http", std::string("/redirect/") + code + "/files/moved/target.txt?t=5")));
        EXPECT_EQ(a.result.status, 200) << code;
        EXPECT_EQ(a.body, "arrived") << code;
    }
    const auto requests = server.requests("/files/moved/");
    // Three codes, one arrival each. The first logged path shows that the query of the redirect
    // target survives the hop.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/files/moved/target.txt?t=5");
}

TEST(HttpExchange, AServerThatNeverAnswersEndsWithinTheTimeOuts) {
    TestServer& server = TestServer::get();
    HttpRequest r = get(server.url("http", "/hang/x"));
    // Four limits of one second each add up to four seconds, well under the 15 allowed below.
    r.timeouts = {1000, 1000, 1000, 1000};
    const auto start = std::chrono::steady_clock::now();
    const Answer a = fetch(r);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(a.result.status, 0);
    EXPECT_FALSE(a.result.complete);
    EXPECT_EQ(a.statusSeen, 0);
    // Bounded by the time-outs (with room for a busy machine), far below the server's 120 s.
    EXPECT_LT(seconds, 15.0);
    // One logged request shows that the client did reach the server and did not try again after
    // the time-out.
    EXPECT_EQ(server.requests("/hang/").size(), 1u);
}

// A server that never stays silent long enough for a phase time-out still cannot hold
// the exchange past the sum of the four time-outs (8 s here): neither in the body nor in
// the headers.
void expectEndsAtTheDeadline(const std::string& path) {
    TestServer& server = TestServer::get();
    HttpRequest r = get(server.url("http", path));
    r.timeouts = {2000, 2000, 2000, 2000};
    const auto start = std::chrono::steady_clock::now();
    const Answer a = fetch(r);
    EXPECT_FALSE(a.result.complete);
    EXPECT_LT(secondsSince(start), 16.0);  // twice the deadline; the server drips for minutes
    EXPECT_LT(a.body.size(), 1000u);
    EXPECT_EQ(server.requests(path).size(), 1u);
}

TEST(HttpExchange, ADrippingBodyEndsAtTheTotalDeadline) { expectEndsAtTheDeadline("/drip/1000/body"); }

// Not under Wine: its WinHTTP does not end a WinHttpReceiveResponse that is waiting when
// the request handle is closed (Windows does), so the deadline there ends the exchange
// only between calls.
#if !defined(_WIN32)
TEST(HttpExchange, DrippingHeadersEndAtTheTotalDeadline) { expectEndsAtTheDeadline("/slowhead/headers"); }
#endif

// Each phase keeps its own time-out inside the deadline: a connection that never
// completes ends at the connect time-out, however long the lookup's share would be.
TEST(HttpExchange, AConnectionThatNeverCompletesEndsAtTheConnectTimeOut) {
    TestServer& server = TestServer::get();
    HttpRequest r = get(server.url("blackhole", "/x"));
    r.timeouts = {8000, 1000, 8000, 8000};
    const auto start = std::chrono::steady_clock::now();
    const Answer a = fetch(r);
    EXPECT_EQ(a.result.status, 0);
    EXPECT_LT(secondsSince(start), 5.0);  // the lookup's 8 s must not lengthen the connection's 1 s
}

// Run by with_silent_dns.sh, where the only name server takes queries and never
// answers; elsewhere there is no such server to ask.
TEST(HttpExchange, ANameLookupThatNeverAnswersEndsAtTheLookupTimeOut) {
    const char* host = std::getenv("KORVEN_SILENT_DNS_HOST");
    if (host == nullptr || host[0] == '\0') GTEST_SKIP() << "needs tests/net/with_silent_dns.sh";
    HttpRequest r = get(std::string("http://") + host + "/version_manifest.json");
    r.timeouts = {1000, 8000, 8000, 8000};
    const auto start = std::chrono::steady_clock::now();
    const Answer a = fetch(r);
    EXPECT_EQ(a.result.status, 0);
    EXPECT_LT(secondsSince(start), 5.0);  // the connection's 8 s must not lengthen the lookup's 1 s
}

// The report post goes where it was sent, or nowhere: an answer that points at another
// port is the end of the exchange, and the body is not sent again.
TEST(HttpExchange, APostIsNeverRedirected) {
    TestServer& server = TestServer::get();
    for (const char* code : {"301", "302", "303", "307", "308"}) {
        HttpRequest r;
        r.method = "POST";
        r.url = server.url("http", std::string("/redirect-to/other/") + code + "/v1/moved");
        r.body = "{\"id\":\"r1\"}";
        r.timeouts = {2000, 2000, 2000, 2000};
        EXPECT_EQ(httpExchange(r).status, std::stoi(code)) << code;
    }
    EXPECT_EQ(server.requests("/redirect-to/other/").size(), 5u);
    EXPECT_TRUE(server.requests("/v1/moved").empty());
}

TEST(HttpExchange, AGetFollowsARedirectToAnotherPort) {
    TestServer& server = TestServer::get();
    server.putFile("elsewhere/t.txt", "over there");
    const Answer a = fetch(get(server.url("http", "/redirect-to/other/302/files/elsewhere/t.txt")));
    EXPECT_EQ(a.result.status, 200);
    EXPECT_EQ(a.body, "over there");
    const auto requests = server.requests("/files/elsewhere/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].listener, "other");
}

// URLs are UTF-8: a character outside ASCII reaches the server as its UTF-8 bytes.
TEST(HttpExchange, ANonAsciiPathIsSentAsUtf8) {
    TestServer& server = TestServer::get();
    fetch(get(server.url("http", "/utf8/caf\xC3\xA9.json?t=1")));
    const auto requests = server.requests("/utf8/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(unescaped(requests[0].path), "/utf8/caf\xC3\xA9.json?t=1");
}

TEST(HttpExchange, ACutTransferIsIncomplete) {
    TestServer& server = TestServer::get();
    server.putFile("cut/whole.bin", std::string(40000, 'k'));
    // The leading segment selects the server's cutting behaviour and the rest names the file,
    // hence the doubled directory.
    HttpRequest r = get(server.url("http", "/cut/cut/whole.bin"));
    r.timeouts = {2000, 2000, 2000, 2000};
    const Answer a = fetch(r);
    EXPECT_EQ(a.result.status, 200);
    EXPECT_FALSE(a.result.complete);
    // At most half of the 40000 bytes arrive, yet the status is 200 and the handler has already
    // received them. Callers must look at complete, not just the status, before using a body.
    EXPECT_LE(a.body.size(), 20000u);
    EXPECT_EQ(a.body, std::string(a.body.size(), 'k'));
}

TEST(HttpExchange, HttpsWithATrustedCertificate) {
    TestServer& server = TestServer::get();
    server.putFile("tls/ok.txt", "secret-free");
    const Answer a = fetch(get(server.url("https", "/files/tls/ok.txt")));
    EXPECT_EQ(a.result.status, 200);
    EXPECT_EQ(a.body, "secret-free");
    const auto requests = server.requests("/files/tls/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].listener, "https");
}

TEST(HttpExchange, ACertificateFromAStrangerIsRefused) {
    TestServer& server = TestServer::get();
    server.putFile("stranger/x.txt", "must not arrive");
    const Answer a = fetch(get(server.url("stranger", "/files/stranger/x.txt")));
    EXPECT_EQ(a.result.status, 0);
    EXPECT_EQ(a.body, "");
    // The file exists and the listener runs, so the empty log shows that the exchange ended before
    // any request was sent over the refused connection.
    EXPECT_TRUE(server.requests("/files/stranger/").empty());
}

TEST(HttpExchange, PlainHttpToATlsPortGetsNoAnswer) {
    TestServer& server = TestServer::get();
    // The address is put together by hand because url() would choose the https scheme for this
    // listener.
    HttpRequest r = get("http://127.0.0.1:" + std::to_string(server.port("https")) + "/files/x");
    r.timeouts = {1000, 1000, 1000, 1000};
    EXPECT_EQ(fetch(r).result.status, 0);
}

TEST(HttpExchange, UnusableUrlsFail) {
    // These cover an empty string, text without a scheme, two schemes other than http and https,
    // and a missing host. All end as status 0, the same value as a failed connection.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://"}) {
        const Answer a = fetch(get(url));
        EXPECT_EQ(a.result.status, 0) << url;
        EXPECT_FALSE(a.result.complete) << url;
    }
}

// The feedback post: only the scheme, host and port of the base are used with its own
// path; fixed header text; the answer is not read.
TEST(HttpExchange, PostToAPathOnTheBaseUrlsHost) {
    TestServer& server = TestServer::get();
    HttpRequest r;
    r.method = "POST";
    // The base carries a path, a query and a fragment so that the test can show all three are
    // dropped in favour of r.path. A request under /relay/ would mean the base path leaked
    // through.
    r.url = server.url("https", "/relay/base/path?key=1#frag");
    r.path = "/v1/feedback";
    // Several headers travel in one string, with CRLF after each, including the last.
    r.headers = "Content-Type: application/json\r\nX-Korven-Client: KorvenAudioSuite\r\n";
    // The body is 22 + 1500 + 2 = 1524 bytes, which is the Content-Length expected below.
    r.body = std::string("{\"id\":\"r1\",\"message\":\"") + std::string(1500, 'm') + "\"}";
    r.timeouts = {3000, 3000, 4000, 4000};
    const HttpResult result = httpExchange(r);  // no handlers: the answer is not read
    EXPECT_EQ(result.status, 200);
    EXPECT_TRUE(result.complete);
    const auto requests = server.requests("/v1/feedback");
    // The next test posts to the same path, so this count of one relies on the tests running in
    // the order they are written.
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& q = requests[0];
    EXPECT_EQ(q.listener, "https");
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.path, "/v1/feedback");
    EXPECT_EQ(q.body, r.body);
    EXPECT_EQ(q.header("Content-Type"), "application/json");
    EXPECT_EQ(q.header("X-Korven-Client"), "KorvenAudioSuite");
    EXPECT_EQ(q.header("User-Agent"), "KorvenAudioSuite/1.0");
    EXPECT_EQ(q.header("Content-Length"), std::to_string(r.body.size()));
    EXPECT_EQ(q.headerCount("Expect"), 0);
    EXPECT_TRUE(server.requests("/relay/").empty());
}

TEST(HttpExchange, PathReplacementTakesThePortFromTheBase) {
    TestServer& server = TestServer::get();
    // Port 1 on the loopback address refuses at once: proves the port came from the base.
    HttpRequest r;
    r.method = "POST";
    r.url = "http://127.0.0.1:1/anything";
    r.path = "/v1/feedback";
    r.timeouts = {1000, 1000, 1000, 1000};
    EXPECT_EQ(httpExchange(r).status, 0);
    r.url = server.url("http", "");  // no path at all
    EXPECT_EQ(httpExchange(r).status, 200);
    // The log keeps earlier posts to this path too, so the newest entry is the one to check.
    EXPECT_EQ(server.requests("/v1/feedback").back().listener, "http");
}

}  // namespace
