// An exclusive lock between processes on a side lock file (Linux: flock; Windows:
// LockFileEx), for steps on a shared file that must not interleave with another
// process's. The lock goes with the process: one that dies holding it lets it go.
// Heap-free, so the fault-log writer can take it inside fault handling.
#pragma once

#include <cstdint>

#include "platform/user_folders.h"

namespace korven::platform {

enum class LockResult {
    Held,         // this object holds the lock until release or destruction
    Busy,         // another holder kept it for the whole wait
    Unavailable,  // the lock file could not be opened or created
};

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Opens the lock file (creating it, following no link) and waits at most waitMs in
    // all for the lock.
    LockResult acquire(const PathChar* path, uint32_t waitMs);
    void release();

private:
    intptr_t handle_ = -1;  // a file descriptor or a HANDLE; -1 when not held
};

}  // namespace korven::platform
