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

HANDLE asHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

DownloadFile::~DownloadFile() {
    if (!committed_) discard();
}

bool DownloadFile::create() {
    for (int attempt = 0; attempt < 8 && handle_ == -1; ++attempt) {
        tempPath_ = temporaryName(finalPath_);
        // CREATE_NEW never opens what exists, a link or junction included; the reparse
        // flag keeps a planted one from being followed in any case.
        const HANDLE h = CreateFileA(tempPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<intptr_t>(h);
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (handle_ == -1) tempPath_.clear();
    return handle_ != -1;
}

bool DownloadFile::write(const char* data, size_t size) {
    if (handle_ == -1) return false;
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(size > 0x40000000u ? 0x40000000u : size);
        DWORD written = 0;
        if (!WriteFile(asHandle(handle_), data, piece, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool DownloadFile::commit() {
    if (handle_ == -1) return false;
    const bool flushed = FlushFileBuffers(asHandle(handle_)) != 0;
    const bool closed = CloseHandle(asHandle(handle_)) != 0;
    handle_ = -1;
    // MoveFileEx replaces a link at the final name itself, not what it points to.
    if (!flushed || !closed ||
        !MoveFileExA(tempPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return false;
    }
    committed_ = true;
    return true;
}

void DownloadFile::discard() {
    if (handle_ != -1) CloseHandle(asHandle(handle_));
    handle_ = -1;
    if (!tempPath_.empty()) DeleteFileA(tempPath_.c_str());
    tempPath_.clear();
}

}  // namespace korven::platform
