/*
 * Fetches a URL into memory or into a file through the platform's HTTP exchange. Each operation
 * fills a request, lets onStatus accept only status 200, takes the body piece by piece in onBody,
 * and judges the outcome once the exchange has returned.
 */
#include "update/http_operations.h"

#include <cstdio>

#include "platform/http_client.h"

namespace KorvenUpdateShield {

namespace platform = korven::platform;

bool HttpGetText(const std::string& url, std::string& body) {
    body.clear();
    platform::HttpRequest request;
    request.url = url;
    request.bypassCache = true;
    request.timeouts = {2000, 2000, 2000, 2000};
    request.readChunk = 4096;
    bool tooLarge = false;
    platform::HttpHandlers handlers;
    handlers.onStatus = [](int status) { return status == 200; };
    handlers.onBody = [&](const char* data, size_t size) {
        // Tested before appending, so body never grows past the limit: exactly 1048576 bytes pass,
        // one more is refused.
        if (body.size() + size > kManifestBodyLimit) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    };
    const platform::HttpResult result = platform::httpExchange(request, handlers);
    // Drops partial text, so a refused reply cannot be taken for a manifest.
    if (result.status != 200 || tooLarge) body.clear();
    return !body.empty();
}

bool HttpDownloadToFile(const std::string& url, const std::string& path) {
    platform::HttpRequest request;
    request.url = url;
    request.timeouts = {4000, 4000, 10000, 10000};
    request.readChunk = 65536;
    std::FILE* file = nullptr;
    size_t written = 0;
    bool writeFailed = false;
    platform::HttpHandlers handlers;
    handlers.onStatus = [&](int status) {
        if (status != 200) return false;
        // Opened only after status 200, so an error reply does not truncate a file already at
        // path.
        file = std::fopen(path.c_str(), "wb");
        return file != nullptr;
    };
    handlers.onBody = [&](const char* data, size_t size) {
        const size_t n = std::fwrite(data, 1, size, file);
        written += n;
        writeFailed = n != size;
        return !writeFailed;
    };
    const platform::HttpResult result = platform::httpExchange(request, handlers);
    if (file == nullptr) return false;
    // fclose flushes buffered data, so a write error may first show here; its result therefore
    // counts towards success.
    const bool closed = std::fclose(file) == 0;
    // A transfer cut short is a failed download too, not only one that fails its signature.
    return result.status == 200 && result.complete && !writeFailed && closed && written > 1024;
}

}  // namespace KorvenUpdateShield
