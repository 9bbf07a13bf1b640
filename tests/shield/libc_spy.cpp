#include "libc_spy.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

extern "C" {
// The C library's own names for its allocator. The heap wrappers forward to these instead of
// looking the real function up with dlsym, which may itself allocate and so come back into malloc.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace korven::shieldtest::spy {
namespace {

std::mutex gFileMutex;
std::vector<FileCall> gFileCalls;

// Filled from inside malloc and signal handlers: fixed storage, no locks.
constexpr int kMaxHandlerCalls = 64;
const char* gHandlerCalls[kMaxHandlerCalls];
// Can run past the array's size; both the writer and the reader check against the limit.
std::atomic<int> gHandlerCallCount{0};

// A null new stack makes sigaltstack a pure query. A handler running on the ordinary stack is not
// recognised.
bool onSignalStack() {
    stack_t current{};
    return sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_ONSTACK) != 0;
}

void noteIfInHandler(const char* name) {
    if (!onSignalStack()) return;
    // The atomic add gives concurrent callers different slots. The 65th call gets slot 64 and is
    // counted but not stored.
    const int slot = gHandlerCallCount.fetch_add(1);
    if (slot < kMaxHandlerCalls) gHandlerCalls[slot] = name;
}

std::string pathOf(int fd, bool& directory, unsigned long long& inode) {
    struct stat info {};
    directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    inode = info.st_ino;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

void noteFileCall(FileCall call) {
    std::lock_guard<std::mutex> lock(gFileMutex);
    gFileCalls.push_back(std::move(call));
}

void noteFlush(const char* name, int fd) {
    FileCall call{name, "", "", false};
    call.path = pathOf(fd, call.directory, call.inode);
    noteFileCall(call);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

std::vector<FileCall> takeFileCalls() {
    std::lock_guard<std::mutex> lock(gFileMutex);
    std::vector<FileCall> calls;
    calls.swap(gFileCalls);
    return calls;
}

std::vector<std::string> takeCallsInSignalHandler() {
    // Resetting the count is enough: names left in the array are overwritten before they can be
    // read again.
    const int count = gHandlerCallCount.exchange(0);
    std::vector<std::string> names;
    for (int i = 0; i < count && i < kMaxHandlerCalls; ++i) names.push_back(gHandlerCalls[i]);
    return names;
}

}  // namespace korven::shieldtest::spy

using korven::shieldtest::spy::FileCall;
using korven::shieldtest::spy::next;
using korven::shieldtest::spy::noteFileCall;
using korven::shieldtest::spy::noteFlush;
using korven::shieldtest::spy::noteIfInHandler;

extern "C" {

int fsync(int fd) {
    noteFlush("fsync", fd);
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    noteFlush("fdatasync", fd);
    static auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

int rename(const char* from, const char* to) noexcept {
    struct stat info {};
    lstat(from, &info);
    noteFileCall(FileCall{"rename", from, to, false, info.st_ino});
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

struct tm* localtime_r(const time_t* t, struct tm* out) noexcept {
    noteIfInHandler("localtime_r");
    static auto real = next<struct tm* (*)(const time_t*, struct tm*)>("localtime_r");
    return real(t, out);
}

struct tm* localtime(const time_t* t) noexcept {
    noteIfInHandler("localtime");
    static auto real = next<struct tm* (*)(const time_t*)>("localtime");
    return real(t);
}

struct tm* gmtime_r(const time_t* t, struct tm* out) noexcept {
    noteIfInHandler("gmtime_r");
    static auto real = next<struct tm* (*)(const time_t*, struct tm*)>("gmtime_r");
    return real(t, out);
}

time_t mktime(struct tm* time) noexcept {
    noteIfInHandler("mktime");
    static auto real = next<time_t (*)(struct tm*)>("mktime");
    return real(time);
}

void tzset() noexcept {
    noteIfInHandler("tzset");
    static auto real = next<void (*)()>("tzset");
    real();
}

size_t strftime(char* out, size_t size, const char* format, const struct tm* time) noexcept {
    noteIfInHandler("strftime");
    static auto real = next<size_t (*)(char*, size_t, const char*, const struct tm*)>("strftime");
    return real(out, size, format, time);
}

void* malloc(size_t size) noexcept {
    noteIfInHandler("malloc");
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    noteIfInHandler("calloc");
    return __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) noexcept {
    noteIfInHandler("realloc");
    return __libc_realloc(memory, size);
}

void free(void* memory) noexcept {
    // Freeing null does nothing, so it is not counted as a heap call.
    if (memory != nullptr) noteIfInHandler("free");
    __libc_free(memory);
}

}  // extern "C"
