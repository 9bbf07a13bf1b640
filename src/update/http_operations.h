// The update service's two HTTP operations on top of the platform's exchange.
#pragma once

#include <cstddef>
#include <string>

namespace KorvenUpdateShield {

// Larger manifest bodies are a failed fetch: nothing legitimate comes near it.
constexpr size_t kManifestBodyLimit = 1024 * 1024;

// GET with caches bypassed and 2-second time-outs per phase. True only for status 200
// with a non-empty body of at most kManifestBodyLimit bytes.
bool HttpGetText(const std::string& url, std::string& body);

// GET into a file (created or truncated after status 200); 4-second resolve and connect,
// 10-second send and receive time-outs. True only for status 200, the whole body and
// more than 1024 bytes written. A failed or short download leaves what was written.
bool HttpDownloadToFile(const std::string& url, const std::string& path);

}  // namespace KorvenUpdateShield
