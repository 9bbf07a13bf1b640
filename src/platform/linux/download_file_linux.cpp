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
    for (int attempt = 0; attempt < 8 && !file_.isOpen(); ++attempt) {
        tempPath_ = temporaryName(finalPath_);
        // Exclusive and without following a link: a name someone planted is never opened.
        if (file_.create(tempPath_) == CreateResult::Failed) break;
    }
    if (!file_.isOpen()) tempPath_.clear();
    return file_.isOpen();
}

bool DownloadFile::write(const char* data, size_t size) { return file_.write(data, size); }

bool DownloadFile::commit() {
    if (!file_.isOpen()) return false;
    const bool flushed = file_.flush();
    if (!file_.close() || !flushed || rename(tempPath_.c_str(), finalPath_.c_str()) != 0) return false;
    committed_ = true;
    return true;
}

void DownloadFile::discard() {
    file_.close();
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace korven::platform
