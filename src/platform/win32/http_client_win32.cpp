// WinHTTP, synchronous: one session, connection and request per exchange.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/http_client.h"

namespace korven::platform {
namespace {

// Applies no code page: one char becomes one wchar_t, which is exact for ASCII text.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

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

// Splits a URL into the parts WinHTTP wants separately. It fails for schemes other than http and
// https, for an empty host, and for a part that does not fit its buffer.
bool crack(const std::string& url, UrlParts& parts) {
    const std::wstring wide = widen(url);
    wchar_t host[256] = {};
    wchar_t path[1024] = {};
    wchar_t extra[1024] = {};
    URL_COMPONENTS c{};
    c.dwStructSize = sizeof c;
    c.lpszHostName = host;
    // The length fields go in as buffer capacities and come back as the lengths found, which the
    // assigns below rely on.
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
    // The extra part starts with its own question mark, so "/a" and "?b=1" join to "/a?b=1"
    // without a separator.
    parts.pathAndQuery.append(extra, c.dwExtraInfoLength);
    if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
    return !parts.host.empty();
}

}  // namespace

// Runs one blocking exchange and hands the body to the handlers piece by piece. An early return
// gives back the result as filled so far: a failure before the headers are read leaves the status
// unset, a later one keeps it. The complete flag is set only when no body is wanted or the data
// has ended.
HttpResult httpExchange(const HttpRequest& request, const HttpHandlers& handlers) {
    HttpResult result;
    UrlParts parts;
    if (!crack(request.url, parts)) return result;
    // A path in the request replaces the path and query of the URL; host, port and scheme still
    // come from the URL.
    const std::wstring path = request.path.empty() ? parts.pathAndQuery : widen(request.path);

    Handle session(WinHttpOpen(widen(request.userAgent).c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                               WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.h == nullptr) return result;
    WinHttpSetTimeouts(session.h, request.timeouts.resolveMs, request.timeouts.connectMs, request.timeouts.sendMs,
                       request.timeouts.receiveMs);
    Handle connection(WinHttpConnect(session.h, parts.host.c_str(), parts.port, 0));
    if (connection.h == nullptr) return result;
    DWORD flags = parts.secure ? WINHTTP_FLAG_SECURE : 0;
    if (request.bypassCache) flags |= WINHTTP_FLAG_REFRESH;
    Handle req(WinHttpOpenRequest(connection.h, widen(request.method).c_str(), path.c_str(), nullptr,
                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (req.h == nullptr) return result;
    // Waiting for the response's headers has a time-out of its own (90 s unless set):
    // the receive time-out bounds it too, so a server that never answers cannot hold us.
    DWORD responseTimeout = static_cast<DWORD>(request.timeouts.receiveMs);
    WinHttpSetOption(req.h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout, sizeof responseTimeout);

    const std::wstring headers = widen(request.headers);
    void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    const DWORD bodySize = static_cast<DWORD>(request.body.size());
    // A header length of -1 tells WinHTTP to measure the NUL-terminated string itself. The body
    // size is passed twice, as the data sent now and as the total, because nothing is written
    // afterwards.
    if (!WinHttpSendRequest(req.h, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                            headers.empty() ? 0 : static_cast<DWORD>(-1L), body, bodySize, bodySize, 0)) {
        return result;
    }
    if (!WinHttpReceiveResponse(req.h, nullptr)) return result;

    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(req.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                             &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return result;
    }
    result.status = static_cast<int>(status);
    // The status handler can refuse the response; the status is kept, but the body is not read.
    if (handlers.onStatus && !handlers.onStatus(result.status)) return result;
    if (!handlers.onBody) {
        result.complete = true;
        return result;
    }
    // WinHTTP reports a connection closed early as the end of the data: the announced
    // length tells a cut body from a whole one.
    wchar_t lengthText[32] = {};
    DWORD lengthSize = sizeof lengthText;
    const bool lengthKnown = WinHttpQueryHeaders(req.h, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                                                 lengthText, &lengthSize, WINHTTP_NO_HEADER_INDEX) != 0;
    const unsigned long long announced = lengthKnown ? wcstoull(lengthText, nullptr, 10) : 0;
    unsigned long long received = 0;
    // At least one byte, because an empty buffer would read nothing and the loop would take that
    // for the end of the data.
    std::vector<char> buffer(std::max<size_t>(request.readChunk, 1));
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(req.h, &available)) return result;
        if (available == 0) break;
        DWORD got = 0;
        // With 10000 bytes available and a 4096-byte buffer, this pass reads 4096 and the rest
        // waits for later passes.
        const DWORD want = static_cast<DWORD>(std::min<size_t>(available, buffer.size()));
        if (!WinHttpReadData(req.h, buffer.data(), want, &got)) return result;
        if (got == 0) break;
        received += got;
        if (!handlers.onBody(buffer.data(), got)) return result;
    }
    // With 500 bytes announced and 300 received the body is incomplete. Without an announced
    // length, as in a chunked response, the end of the data is accepted as it is.
    result.complete = !lengthKnown || received >= announced;
    return result;
}

}  // namespace korven::platform
