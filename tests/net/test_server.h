// The tests' side of the loopback HTTP(S) server (http_test_server.py), started around a
// test program by with_test_server.sh: its addresses, its document folder and the
// requests it recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korven::nettest {

struct RecordedRequest {
    std::string listener;  // "http", "https", "stranger" or "other"
    std::string method;
    std::string path;  // with the query, as sent
    std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
    std::string body;

    // The first header of that name (any letter case), or empty; count of such headers.
    std::string header(const std::string& name) const;
    int headerCount(const std::string& name) const;
};

class TestServer {
public:
    // The server of this test program; adds a fatal test failure when there is none.
    static TestServer& get();

    bool running() const { return !state_.empty(); }

    // "http(s)://127.0.0.1:<port>" + path for listener "http", "https", "stranger",
    // "other" (a second plain HTTP port) or "blackhole" (connections never complete).
    std::string url(const std::string& listener, const std::string& path) const;
    int port(const std::string& listener) const;

    // Puts a file into the served folder (then at /files/<name>; <name> may hold '/').
    void putFile(const std::string& name, const std::string& bytes) const;

    // Every request recorded so far, oldest first; only those whose path starts with prefix.
    std::vector<RecordedRequest> requests(const std::string& prefix = "") const;

    // The server's state folder as this program names files (Z:\... under Wine).
    std::string localPath(const std::string& relative) const;

private:
    TestServer();
    ~TestServer();
    std::string state_;
    int ports_[5] = {};
    void* trustedCa_ = nullptr;  // Windows: the test CA in the user's Root store while the program runs
};

}  // namespace korven::nettest
