#include "shield/fault_log.h"

#include <cstring>

#include "common/identity.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/user_folders.h"
#include "shield/exception_names.h"
#include "shield/fault_injection.h"

namespace korven::shield {

std::atomic<int32_t> logBusy{0};

namespace {

constexpr size_t kPathCapacity = 260;
constexpr const char* kProduct = kProductName;

// Static so that building an entry needs neither heap nor much stack; logBusy makes
// this thread their only user while it writes.
platform::PathChar gAppData[kPathCapacity];
platform::PathChar gDirectory[kPathCapacity];
platform::PathChar gLogPath[kPathCapacity];
platform::PathChar gOlderLogPath[kPathCapacity];
platform::PathChar gLockPath[kPathCapacity];
// Static too: a fault that escapes the writer skips every destructor on its way out, and
// shieldLogWriterFaulted must still be able to let the lock go.
platform::FileLock gLock;
char gEntry[1024];
std::atomic<uint64_t> gLogOwner{0};

// Appends to a fixed buffer; once something does not fit, everything after is refused.
class FixedText {
public:
    FixedText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
    void text(const char* s) {
        while (*s != '\0') put(*s++);
    }
    // Digits come out lowest first, so they are collected and then written in reverse: 7 with
    // minDigits 2 is stored as '7', '0' and written as "07". The do loop gives zero its one digit.
    // The array covers the 20 digits of the largest 64-bit value; minDigits must not exceed its
    // size.
    void decimal(uint64_t value, int minDigits = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 || n < minDigits);
        while (n > 0) put(digits[--n]);
    }
    // Works like decimal, four bits at a time; a 64-bit value needs at most 16 digits.
    void hex(uint64_t value, int minDigits) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0 || n < minDigits);
        while (n > 0) put(digits[--n]);
    }
    size_t finish() {
        // Returns 0 if any character was refused, so a truncated entry is never reported as
        // complete. The length test covers a capacity of 0, where not even the terminator fits.
        if (!ok_ || length_ >= capacity_) return 0;
        buffer_[length_] = '\0';
        return length_;
    }

private:
    void put(char c) {
        // One place stays reserved for the terminator: a buffer of 1024 takes at most 1023
        // characters.
        if (length_ + 1 >= capacity_) {
            ok_ = false;
            return;
        }
        buffer_[length_++] = c;
    }
    char* buffer_;
    size_t capacity_;
    size_t length_ = 0;
    bool ok_ = true;
};

// "<base><separator><name>" into out, all within kPathCapacity.
bool joinPath(platform::PathChar* out, const platform::PathChar* base, const char* name) {
    size_t length = 0;
    while (base[length] != 0) {
        // The extra one keeps room for the terminating zero, so a path has at most 259 characters.
        if (length + 1 >= kPathCapacity) return false;
        out[length] = base[length];
        ++length;
    }
    if (length + 1 >= kPathCapacity) return false;
    out[length++] = platform::kPathSeparator;
    for (const char* c = name; *c != '\0'; ++c) {
        if (length + 1 >= kPathCapacity) return false;
        out[length++] = static_cast<platform::PathChar>(*c);
    }
    out[length] = 0;
    return true;
}

bool buildLogPath() {
    std::memset(gAppData, 0, sizeof gAppData);
    std::memset(gDirectory, 0, sizeof gDirectory);
    std::memset(gLogPath, 0, sizeof gLogPath);
    std::memset(gOlderLogPath, 0, sizeof gOlderLogPath);
    std::memset(gLockPath, 0, sizeof gLockPath);
    if (platform::userDataRoot(gAppData, kPathCapacity) == 0) return false;
    platform::createUserDataRoot(gAppData);
    if (!joinPath(gDirectory, gAppData, "KorvenAudio")) return false;
    platform::createDirectory(gDirectory);
    // gLogPath holds the second level until it moves into gDirectory.
    if (!joinPath(gLogPath, gDirectory, "CrashReports")) return false;
    std::memcpy(gDirectory, gLogPath, sizeof gLogPath);
    platform::createDirectory(gDirectory);
    return joinPath(gLogPath, gDirectory, "host_shield_log.txt") &&
           joinPath(gOlderLogPath, gDirectory, "host_shield_log.old.txt") &&
           joinPath(gLockPath, gDirectory, "host_shield_log.lock");
}

// A fault storm must not fill the disk: a log the entry would take past the bound moves
// aside whole (replacing the older one), and the entry starts a new log.
void keepLogBounded(size_t entryLength) {
    uint64_t size = 0;
    // If the size cannot be read, as when no log exists yet, nothing moves. The bound is
    // inclusive: with 4194000 bytes in the log, an entry of 304 still fits and one of 305 moves
    // the log aside.
    if (platform::fileSize(gLogPath, size) && size + entryLength > kShieldLogLimitBytes) {
        platform::replaceFileWith(gLogPath, gOlderLogPath);
    }
}

// Other host processes write the same log. Under the lock the size seen is the size
// the entry lands on, so only one of them moves a full log aside (a second would move
// the new log over the older one just made), and entries cannot interleave. A holder
// that hangs costs one wait: the entry is then appended without moving anything, kept
// rather than lost, and the bound is checked again by the next entry.
constexpr uint32_t kLockWaitMs = 1000;

void appendEntry(size_t length) {
    const platform::LockResult locked = gLock.acquire(gLockPath, kLockWaitMs);
    if (locked != platform::LockResult::Busy) keepLogBounded(length);
    platform::appendToFile(gLogPath, gEntry, length);
    gLock.release();
}

void releaseLog() {
    gLock.release();
    gLogOwner.store(0, std::memory_order_relaxed);
    logBusy.store(0, std::memory_order_release);
}

}  // namespace

size_t formatShieldLogEntry(char* out, size_t capacity, const platform::LocalTime& time, const char* component,
                            uint32_t code, const void* address, uint64_t threadId, const char* lineEnd) {
    FixedText entry(out, capacity);
    // "[%s] [KORVEN HOST SHIELD ACTIVE]" with "%Y-%m-%d %H:%M:%S"
    entry.text("[");
    entry.decimal(static_cast<uint64_t>(time.year), 4);
    entry.text("-");
    entry.decimal(static_cast<uint64_t>(time.month), 2);
    entry.text("-");
    entry.decimal(static_cast<uint64_t>(time.day), 2);
    entry.text(" ");
    entry.decimal(static_cast<uint64_t>(time.hour), 2);
    entry.text(":");
    entry.decimal(static_cast<uint64_t>(time.minute), 2);
    entry.text(":");
    entry.decimal(static_cast<uint64_t>(time.second), 2);
    entry.text("] [KORVEN HOST SHIELD ACTIVE]");
    entry.text(lineEnd);
    entry.text("  Plugin:    ");
    entry.text(kProduct);
    entry.text(lineEnd);
    entry.text("  Component: ");
    entry.text(component != nullptr ? component : "Unknown");
    entry.text(lineEnd);
    entry.text("  Exception: ");
    entry.text(exceptionText(code));
    entry.text(lineEnd);
    // "0x%p": sixteen upper-case digits.
    entry.text("  Address:   0x");
    entry.hex(reinterpret_cast<uintptr_t>(address), 16);
    entry.text(lineEnd);
    // "%lu (0x%lX)"
    entry.text("  Thread ID: ");
    // The id appears in both bases: 4660 gives "4660 (0x1234)".
    entry.decimal(threadId);
    entry.text(" (0x");
    entry.hex(threadId, 1);
    entry.text(")");
    entry.text(lineEnd);
    entry.text("  Action:    DAW SHIELDED. Auto-bypassed cleanly without host crash.");
    entry.text(lineEnd);
    entry.text(lineEnd);
    return entry.finish();
}

void writeShieldLog(const char* component, uint32_t code, const void* address) {
    if (logBusy.exchange(1, std::memory_order_acquire) == 1) return;  // another thread is logging
    const uint64_t thread = platform::currentThreadId();
    gLogOwner.store(thread, std::memory_order_relaxed);
    injectFault(FaultSite::LogWriter);
    if (buildLogPath()) {
        platform::LocalTime now{};
        platform::localTimeNow(now);
        const size_t length = formatShieldLogEntry(gEntry, sizeof gEntry, now, component, code, address, thread,
                                                   platform::textLineEnd());
        if (length > 0) appendEntry(length);
    }
    releaseLog();
}

// The owner test keeps a faulting thread from releasing a log that another thread is still
// writing. Relaxed loads are enough, because a thread always sees its own earlier stores.
void shieldLogWriterFaulted() {
    if (logBusy.load(std::memory_order_relaxed) == 1 &&
        gLogOwner.load(std::memory_order_relaxed) == platform::currentThreadId()) {
        releaseLog();
    }
}

}  // namespace korven::shield
