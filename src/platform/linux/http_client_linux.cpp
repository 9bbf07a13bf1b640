// libcurl in the manner of WinHTTP: redirects followed for GET (never from HTTPS down to
// HTTP), no Accept or Expect header of curl's own, a time-out per phase and a total
// deadline (their sum) for the whole exchange.
//
// libcurl's connect time-out covers the name lookup and the connection together; the
// progress callback (called while the threaded resolver waits too) ends a lookup that
// outlasts its own time-out, so the connection's time-out starts only once the name is
// known and a dead name server costs no more than the lookup's share.
#include <curl/curl.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <mutex>

#include "platform/http_client.h"

namespace korven::platform {
namespace {

// Milliseconds on the monotonic clock, so setting the wall clock cannot shorten or stretch an idle
// wait. Only differences between two readings mean anything; 5 s and 250000000 ns give 5250.
int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct Exchange {
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    const HttpHandlers* handlers = nullptr;
    bool statusSeen = false;
    bool stoppedByHandler = false;
    bool bodyDeclined = false;
    uint64_t bodyBytes = 0;
    int64_t started = 0;
    int64_t resolvedAt = 0;  // when the name was first seen resolved; 0 until then
    // Idle watch: the send time-out while the body goes out, the receive time-out after.
    int64_t lastActivity = 0;
    // -1 cannot be a real byte count, so the first progress call counts as activity.
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
};

// Passes the status to onStatus at most once: at the first body block, or after the transfer when
// no body came. Only the call in which the handler refuses returns false, so the caller must act
// on it at once.
bool takeStatus(Exchange& x) {
    if (x.statusSeen) return true;
    x.statusSeen = true;
    long code = 0;
    curl_easy_getinfo(x.curl, CURLINFO_RESPONSE_CODE, &code);
    if (x.handlers->onStatus && !x.handlers->onStatus(static_cast<int>(code))) {
        x.stoppedByHandler = true;
        return false;
    }
    return true;
}

size_t onWrite(char* data, size_t, size_t size, void* user) {
    Exchange& x = *static_cast<Exchange*>(user);
    if (!takeStatus(x)) return 0;
    if (!x.handlers->onBody) {
        x.bodyDeclined = true;  // the body is not wanted: stop at its first byte
        return 0;
    }
    const uint64_t limit = x.request->bodyLimit;
    if (limit != 0 && (x.bodyBytes > limit || size > limit - x.bodyBytes)) {
        x.stoppedByHandler = true;  // more than the caller takes: the answer is refused
        return 0;
    }
    x.bodyBytes += size;
    size_t done = 0;
    while (done < size) {
        const size_t piece = std::min(size - done, x.request->readChunk > 0 ? x.request->readChunk : size);
        if (!x.handlers->onBody(data + done, piece)) {
            x.stoppedByHandler = true;
            return 0;
        }
        done += piece;
    }
    return size;
}

// The lookup and the connection each within their own time-out (checked here because
// libcurl's connect time-out is one bound for both).
bool connectPhasesOverdue(Exchange& x, int64_t now) {
    curl_off_t lookedUp = 0;
    curl_easy_getinfo(x.curl, CURLINFO_NAMELOOKUP_TIME_T, &lookedUp);
    if (lookedUp == 0) return now - x.started > x.request->timeouts.resolveMs;
    if (x.resolvedAt == 0) x.resolvedAt = now;
    return now - x.resolvedAt > x.request->timeouts.connectMs;
}

int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    Exchange& x = *static_cast<Exchange*>(user);
    const int64_t now = nowMs();
    long connected = 0;
    curl_easy_getinfo(x.curl, CURLINFO_CONNECT_TIME_T, &connected);
    if (connected == 0) {
        x.lastActivity = now;
        return connectPhasesOverdue(x, now) ? 1 : 0;
    }
    if (dlnow != x.lastDown || ulnow != x.lastUp) {
        x.lastDown = dlnow;
        x.lastUp = ulnow;
        x.lastActivity = now;
        return 0;
    }
    const bool sending = ulnow < ultotal;
    const int limit = sending ? x.request->timeouts.sendMs : x.request->timeouts.receiveMs;
    return now - x.lastActivity > limit ? 1 : 0;
}

std::once_flag curlStarted;

// scheme://host[:port] of url, or empty when it does not parse.
std::string origin(const std::string& url) {
    CURLU* u = curl_url();
    std::string result;
    char *scheme = nullptr, *host = nullptr, *port = nullptr;
    // The port is asked for with its default, so an https URL without one yields ":443". User
    // name, path and query are dropped. Each part stays null until it is read, and curl_free
    // accepts null.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        result = std::string(scheme) + "://" + host + ":" + port;
    }
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(u);
    return result;
}

bool isHttps(const std::string& url) { return url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8); }

curl_slist* headerList(const HttpRequest& request) {
    curl_slist* list = nullptr;
    size_t start = 0;
    while (start < request.headers.size()) {
        size_t end = request.headers.find("\r\n", start);
        if (end == std::string::npos) end = request.headers.size();
        // "A: 1\r\nB: 2" is cut at 4 and goes on at 6. Blank lines are skipped, and the last line
        // needs no line end. curl copies the text, so the temporary may go.
        if (end > start) list = curl_slist_append(list, request.headers.substr(start, end - start).c_str());
        start = end + 2;
    }
    if (request.bypassCache) {
        list = curl_slist_append(list, "Pragma: no-cache");
        list = curl_slist_append(list, "Cache-Control: no-cache");
    }
    // A name with nothing after the colon tells curl to leave out the header it would add itself.
    // Without Expect, curl does not hold back a large body to wait for a 100 reply.
    list = curl_slist_append(list, "Accept:");
    list = curl_slist_append(list, "Expect:");
    return list;
}

}  // namespace

HttpResult httpExchange(const HttpRequest& request, const HttpHandlers& handlers) {
    HttpResult result;
    if (!isHttps(request.url) && !(request.url.size() >= 7 && curl_strnequal(request.url.c_str(), "http://", 7))) {
        return result;
    }
    std::string url = request.url;
    if (!request.path.empty()) {
        url = origin(request.url);
        if (url.empty()) return result;
        url += request.path;
    }
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return result;

    Exchange x;
    x.curl = curl;
    x.request = &request;
    x.handlers = &handlers;
    x.started = nowMs();
    x.lastActivity = x.started;
    curl_slist* headers = headerList(request);

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    // A request with a body goes where it was sent or nowhere: its body is never sent on
    // to another place.
    const bool follows = request.method == "GET";
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A lookup given up is left to finish on its own thread (the library stays mapped)
    // instead of being waited for, which would undo the lookup's time-out.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // An announced length above the limit fails before the body (the count is watched
    // in onWrite for bodies without one).
    if (request.bodyLimit != 0) {
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.bodyLimit));
    }
    const HttpTimeouts& t = request.timeouts;
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.resolveMs) + t.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalDeadlineMs(t)));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &x);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x);
    // The conventional OpenSSL variables choose the trust anchors when they are set.
    if (const char* caFile = getenv("SSL_CERT_FILE"); caFile != nullptr && caFile[0] != '\0') {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
    }
    if (const char* caDir = getenv("SSL_CERT_DIR"); caDir != nullptr && caDir[0] != '\0') {
        curl_easy_setopt(curl, CURLOPT_CAPATH, caDir);
    }
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty()) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
    }

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK) {
        // An empty body never reached the write callback.
        result.complete = takeStatus(x);
    } else if (code == CURLE_WRITE_ERROR && x.bodyDeclined) {
        result.complete = true;
    }
    if (x.stoppedByHandler) result.complete = false;
    result.status = static_cast<int>(status);  // non-zero once a status line arrived
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace korven::platform
