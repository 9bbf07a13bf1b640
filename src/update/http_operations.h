// The update service's two HTTP operations on top of the platform's exchange.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KorvenUpdateShield {

// Larger manifest bodies are a failed fetch: nothing legitimate comes near it.
constexpr size_t kManifestBodyLimit = 1024 * 1024;
// Larger downloads are failed ones: the updater is a few mebibytes.
constexpr uint64_t kDownloadLimit = 64ull * 1024 * 1024;

// GET with caches bypassed and 2-second time-outs per phase (8 seconds in all). True
// only for status 200 with a whole, non-empty body of at most kManifestBodyLimit bytes.
bool HttpGetText(const std::string& url, std::string& body);

// GET into a file; 4-second resolve and connect, 10-second send and receive time-outs.
// The body goes to a new temporary file beside `path` and replaces `path` only when the
// download succeeds: status 200, the whole body, more than 1024 bytes and at most
// kDownloadLimit (an announced length above it is refused before reading). A failed,
// cut or over-long download is removed and leaves `path` as it was.
bool HttpDownloadToFile(const std::string& url, const std::string& path);

}  // namespace KorvenUpdateShield
