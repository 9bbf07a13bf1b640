// WinHTTP, synchronous: one session, connection and request per exchange, and a timer
// that closes the request at the exchange's deadline (WinHTTP's own time-outs only bound
// silences, so a server that drips bytes could hold a call as long as it liked).
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cwchar>
#include <mutex>
#include <vector>

#include "platform/http_client.h"

namespace korven::platform {
namespace {

// UTF-8 to UTF-16; false for bytes that are not UTF-8.
bool widenUtf8(const std::string& text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), n) ==
           n;
}

std::wstring widen(const std::string& text) {
    std::wstring wide;
    return widenUtf8(text, wide) ? wide : std::wstring();
}

// Sole owner of a WinHTTP handle; copying is disabled because a second owner would close it twice.
// In httpExchange the locals are destroyed in reverse order, so the request closes before its
// connection and the connection before its session.
struct Handle {
    HINTERNET h = nullptr;
    explicit Handle(HINTERNET handle) : h(handle) {}
    ~Handle() {
        if (h != nullptr) WinHttpCloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

struct UrlParts {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
};

// The request handle under a deadline. Every WinHTTP call on it goes through call():
// once the deadline has passed no call starts, and a call blocked at that moment is ended
// by closing the handle under it (WinHTTP's way to cancel a synchronous call). The handle
// is closed only while a call holds it or at release(), so no later call can reach a
// handle value that WinHTTP has already given to someone else.
class DeadlineRequest {
public:
    DeadlineRequest(HINTERNET request, int ms) : request_(request) {
        if (!CreateTimerQueueTimer(&timer_, nullptr, expire, this, static_cast<DWORD>(std::max(ms, 1)), 0,
                                   WT_EXECUTEONLYONCE)) {
            timer_ = nullptr;
        }
    }
    ~DeadlineRequest() {
        if (timer_ != nullptr) DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);  // waits for expire()
        if (request_ != nullptr) WinHttpCloseHandle(request_);
    }
    DeadlineRequest(const DeadlineRequest&) = delete;
    DeadlineRequest& operator=(const DeadlineRequest&) = delete;

    // f(handle) unless the deadline has passed; false then, or when f fails.
    template <class F>
    bool call(F f) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (expired_) return false;
            inCall_ = true;
        }
        const bool ok = f(request_) != FALSE;
        std::lock_guard<std::mutex> hold(lock_);
        inCall_ = false;
        return ok && !expired_;
    }

private:
    static VOID CALLBACK expire(PVOID self, BOOLEAN) {
        auto* d = static_cast<DeadlineRequest*>(self);
        std::lock_guard<std::mutex> hold(d->lock_);
        d->expired_ = true;
        if (d->inCall_ && d->request_ != nullptr) {
            WinHttpCloseHandle(d->request_);
            d->request_ = nullptr;
        }
    }

    std::mutex lock_;
    HINTERNET request_;
    HANDLE timer_ = nullptr;
    bool expired_ = false;
    bool inCall_ = false;
};

bool crack(const std::string& url, UrlParts& parts) {
    std::wstring wide;
    if (!widenUtf8(url, wide) || wide.empty()) return false;
    wchar_t host[256] = {};
    wchar_t path[1024] = {};
    wchar_t extra[1024] = {};
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.lpszHostName = host;
    c.dwHostNameLength = 256;
    c.lpszUrlPath = path;
    c.dwUrlPathLength = 1024;
    c.lpszExtraInfo = extra;
    c.dwExtraInfoLength = 1024;
    if (!WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &c)) return false;
    if (c.nScheme != INTERNET_SCHEME_HTTP && c.nScheme != INTERNET_SCHEME_HTTPS) return false;
    parts.secure = c.nScheme == INTERNET_SCHEME_HTTPS;
    parts.host.assign(host, c.dwHostNameLength);
    parts.port = c.nPort;
    parts.pathAndQuery.assign(path, c.dwUrlPathLength);
    parts.pathAndQuery.append(extra, c.dwExtraInfoLength);
    if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
    return !parts.host.empty();
}

}  // namespace

HttpResult httpExchange(const HttpRequest& request, const HttpHandlers& handlers) {
    HttpResult result;
    UrlParts parts;
    if (!crack(request.url, parts)) return result;
    std::wstring path = parts.pathAndQuery;
    if (!request.path.empty() && !widenUtf8(request.path, path)) return result;

    Handle session(WinHttpOpen(widen(request.userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.h == nullptr) return result;
    WinHttpSetTimeouts(session.h, request.timeouts.resolveMs, request.timeouts.connectMs, request.timeouts.sendMs,
                       request.timeouts.receiveMs);
    Handle connection(WinHttpConnect(session.h, parts.host.c_str(), parts.port, 0));
    if (connection.h == nullptr) return result;
    DWORD flags = parts.secure ? WINHTTP_FLAG_SECURE : 0;
    if (request.bypassCache) flags |= WINHTTP_FLAG_REFRESH;
    HINTERNET requestHandle = WinHttpOpenRequest(connection.h, widen(request.method).c_str(), path.c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags);
    if (requestHandle == nullptr) return result;
    DeadlineRequest req(requestHandle, totalDeadlineMs(request.timeouts));
    // A request with a body goes where it was sent or nowhere.
    if (request.method != "GET") {
        DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
        req.call([&](HINTERNET h) { return WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy); });
    }
    // Waiting for the response's headers has a time-out of its own (90 s unless set):
    // the receive time-out bounds it too, so a server that never answers cannot hold us.
    DWORD responseTimeout = static_cast<DWORD>(request.timeouts.receiveMs);
    req.call([&](HINTERNET h) {
        return WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout, sizeof responseTimeout);
    });

    const std::wstring headers = widen(request.headers);
    void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    const DWORD bodySize = static_cast<DWORD>(request.body.size());
    const bool sent = req.call([&](HINTERNET h) {
        return WinHttpSendRequest(h, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                  headers.empty() ? 0 : static_cast<DWORD>(-1L), body, bodySize, bodySize, 0);
    });
    if (!sent || !req.call([](HINTERNET h) { return WinHttpReceiveResponse(h, nullptr); })) return result;

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!req.call([&](HINTERNET h) {
            return WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                       WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        })) {
        return result;
    }
    result.status = static_cast<int>(status);
    if (handlers.onStatus && !handlers.onStatus(result.status)) return result;
    if (!handlers.onBody) {
        result.complete = true;
        return result;
    }
    // WinHTTP reports a connection closed early as the end of the data: the announced
    // length tells a cut body from a whole one.
    wchar_t lengthText[32] = {};
    DWORD lengthSize = sizeof lengthText;
    const bool lengthKnown = req.call([&](HINTERNET h) {
        return WinHttpQueryHeaders(h, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, lengthText,
                                   &lengthSize, WINHTTP_NO_HEADER_INDEX);
    });
    const unsigned long long announced = lengthKnown ? wcstoull(lengthText, nullptr, 10) : 0;
    const uint64_t limit = request.bodyLimit;
    if (limit != 0 && lengthKnown && announced > limit) return result;
    unsigned long long received = 0;
    std::vector<char> buffer(std::max<size_t>(request.readChunk, 1));
    for (;;) {
        DWORD available = 0;
        if (!req.call([&](HINTERNET h) { return WinHttpQueryDataAvailable(h, &available); })) return result;
        if (available == 0) break;
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(available, buffer.size()));
        if (!req.call([&](HINTERNET h) { return WinHttpReadData(h, buffer.data(), want, &got); })) return result;
        if (got == 0) break;
        if (limit != 0 && received + got > limit) return result;
        received += got;
        if (!handlers.onBody(buffer.data(), got)) return result;
    }
    result.complete = !lengthKnown || received >= announced;
    return result;
}

}  // namespace korven::platform
