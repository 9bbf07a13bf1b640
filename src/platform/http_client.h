// One synchronous HTTP(S) exchange: WinHTTP on Windows, libcurl on Linux. The update
// service's manifest fetch and updater download and the feedback post are all built on
// it; each says its own time-outs, headers and what it does with the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace korven::platform {

// Each phase has its own time-out (send and receive bound the silence between bytes);
// the whole exchange, redirects included, ends at the sum of the four whatever the
// server does.
struct HttpTimeouts {
    int resolveMs = 2000;
    int connectMs = 2000;
    int sendMs = 2000;
    int receiveMs = 2000;
};

inline int totalDeadlineMs(const HttpTimeouts& t) { return t.resolveMs + t.connectMs + t.sendMs + t.receiveMs; }

struct HttpRequest {
    // Only a GET follows redirects; any other request ends at a redirect's answer.
    std::string method = "GET";
    // http:// or https:// (TLS exactly when the scheme says so, certificates checked), in
    // UTF-8.
    std::string url;
    // When not empty, only the scheme, host and port of url are used and this is the
    // path (with any query) that is requested.
    std::string path;
    // Extra header lines as sent, each ending in "\r\n".
    std::string headers;
    std::string body;
    std::string userAgent = "KorvenAudioSuite/1.0";
    HttpTimeouts timeouts;
    // Asks every cache on the way for a fresh answer (WinHTTP's refresh flag).
    bool bypassCache = false;
    // Largest piece handed to onBody at once.
    size_t readChunk = 4096;
    // When not 0, the most body bytes taken: an announced Content-Length above it ends
    // the exchange before the body is read, and so does the count passing it when no
    // length was announced (the result is then not complete).
    uint64_t bodyLimit = 0;
};

struct HttpHandlers {
    // Called once with the final status (after redirects), before any body; false stops
    // the exchange without reading the body.
    std::function<bool(int status)> onStatus;
    // Receives the body piece by piece; false stops the transfer. Without it the body
    // is not read at all.
    std::function<bool(const char* data, size_t size)> onBody;
};

struct HttpResult {
    int status = 0;         // 0 when no response arrived (bad URL, connection, TLS, time-out)
    bool complete = false;  // the answer was taken to its end and no handler stopped it
};

HttpResult httpExchange(const HttpRequest& request, const HttpHandlers& handlers = {});

}  // namespace korven::platform
