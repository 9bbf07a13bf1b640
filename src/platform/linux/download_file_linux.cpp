#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "platform/download_file.h"

namespace korven::platform {
namespace {

std::atomic<unsigned> downloadCounter{0};

// A name nobody is likely to have taken: process, a counter and the clock.
std::string temporaryName(const std::string& finalPath) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char suffix[64];
    snprintf(suffix, sizeof suffix, ".part-%ld-%u-%ld", static_cast<long>(getpid()), downloadCounter.fetch_add(1),
             static_cast<long>(ts.tv_nsec));
    return finalPath + suffix;
}

}  // namespace

DownloadFile::~DownloadFile() {
    if (!committed_) discard();
}

bool DownloadFile::create() {
    for (int attempt = 0; attempt < 8 && handle_ < 0; ++attempt) {
        tempPath_ = temporaryName(finalPath_);
        // Exclusive and without following a link: a name someone planted is never opened.
        const int fd = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            handle_ = fd;
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (handle_ < 0) tempPath_.clear();
    return handle_ >= 0;
}

bool DownloadFile::write(const char* data, size_t size) {
    if (handle_ < 0) return false;
    while (size > 0) {
        const ssize_t n = ::write(static_cast<int>(handle_), data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool DownloadFile::commit() {
    if (handle_ < 0) return false;
    const bool flushed = fsync(static_cast<int>(handle_)) == 0;
    const bool closed = close(static_cast<int>(handle_)) == 0;
    handle_ = -1;
    if (!flushed || !closed || rename(tempPath_.c_str(), finalPath_.c_str()) != 0) return false;
    committed_ = true;
    return true;
}

void DownloadFile::discard() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace korven::platform
