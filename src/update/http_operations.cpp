#include "update/http_operations.h"

#include "platform/download_file.h"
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
    request.bodyLimit = kManifestBodyLimit;
    bool tooLarge = false;
    platform::HttpHandlers handlers;
    handlers.onStatus = [](int status) { return status == 200; };
    handlers.onBody = [&](const char* data, size_t size) {
        if (body.size() + size > kManifestBodyLimit) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    };
    const platform::HttpResult result = platform::httpExchange(request, handlers);
    // A body cut short (a closed connection, the deadline) is no manifest: its values
    // could be cut too.
    if (result.status != 200 || tooLarge || !result.complete) body.clear();
    return !body.empty();
}

bool HttpDownloadToFile(const std::string& url, const std::string& path) {
    platform::HttpRequest request;
    request.url = url;
    request.timeouts = {4000, 4000, 10000, 10000};
    request.readChunk = 65536;
    request.bodyLimit = kDownloadLimit;
    platform::DownloadFile file(path);
    bool created = false;
    uint64_t written = 0;
    platform::HttpHandlers handlers;
    handlers.onStatus = [&](int status) {
        created = status == 200 && file.create();
        return created;
    };
    handlers.onBody = [&](const char* data, size_t size) {
        if (!file.write(data, size)) return false;
        written += size;
        return true;
    };
    const platform::HttpResult result = platform::httpExchange(request, handlers);
    // A transfer cut short is a failed download too, not only one that fails its
    // signature; anything not committed is removed when `file` goes.
    return created && result.status == 200 && result.complete && written > 1024 && file.commit();
}

}  // namespace KorvenUpdateShield
