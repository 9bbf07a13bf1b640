#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/file_lock.h"

namespace korven::platform {
namespace {

constexpr long kRetryNanoseconds = 200 * 1000;

}  // namespace

LockResult FileLock::acquire(const PathChar* path, uint32_t waitMs) {
    release();
    const int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return LockResult::Unavailable;
    // flock has no time-out of its own: a holder that hangs must not hang us, so the
    // lock is tried and retried until the deadline.
    const uint64_t deadline = tickCountMs() + waitMs;
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            handle_ = fd;
            return LockResult::Held;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (tickCountMs() >= deadline) {
            close(fd);
            return LockResult::Busy;
        }
        const timespec pause{0, kRetryNanoseconds};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return LockResult::Unavailable;
}

void FileLock::release() {
    if (handle_ < 0) return;
    // Closing the only descriptor of the open file lets the lock go.
    close(static_cast<int>(handle_));
    handle_ = -1;
}

}  // namespace korven::platform
