#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/download_file.h"

namespace korven::platform {
namespace {

std::atomic<unsigned> downloadCounter{0};

// A name nobody is likely to have taken: process, a counter and the clock.
std::string temporaryName(const std::string& finalPath) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".part-%lu-%u-%lld", static_cast<unsigned long>(GetCurrentProcessId()),
                  downloadCounter.fetch_add(1), static_cast<long long>(now.QuadPart));
    return finalPath + suffix;
}

}  // namespace

DownloadFile::~DownloadFile() {
    if (!committed_) discard();
}

bool DownloadFile::create() {
    for (int attempt = 0; attempt < 8 && !file_.isOpen(); ++attempt) {
        tempPath_ = temporaryName(finalPath_);
        // CREATE_NEW never opens what exists, a link or junction included.
        if (file_.create(tempPath_) == CreateResult::Failed) break;
    }
    if (!file_.isOpen()) tempPath_.clear();
    return file_.isOpen();
}

bool DownloadFile::write(const char* data, size_t size) { return file_.write(data, size); }

bool DownloadFile::commit() {
    if (!file_.isOpen()) return false;
    const bool flushed = file_.flush();
    // MoveFileEx replaces a link at the final name itself, not what it points to.
    if (!file_.close() || !flushed ||
        !MoveFileExA(tempPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return false;
    }
    committed_ = true;
    return true;
}

void DownloadFile::discard() {
    file_.close();
    if (!tempPath_.empty()) DeleteFileA(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace korven::platform
