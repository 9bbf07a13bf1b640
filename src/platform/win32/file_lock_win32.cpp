#include <windows.h>

#include "platform/clock.h"
#include "platform/file_lock.h"

namespace korven::platform {

LockResult FileLock::acquire(const PathChar* path, uint32_t waitMs) {
    release();
    // A link is opened as itself, never followed.
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LockResult::Unavailable;
    // Tried and retried until the deadline, so a holder that hangs cannot hang us.
    const uint64_t deadline = tickCountMs() + waitMs;
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            handle_ = reinterpret_cast<intptr_t>(file);
            return LockResult::Held;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) break;
        if (tickCountMs() >= deadline) {
            CloseHandle(file);
            return LockResult::Busy;
        }
        Sleep(1);
    }
    CloseHandle(file);
    return LockResult::Unavailable;
}

void FileLock::release() {
    if (handle_ == -1) return;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
    CloseHandle(file);
    handle_ = -1;
}

}  // namespace korven::platform
