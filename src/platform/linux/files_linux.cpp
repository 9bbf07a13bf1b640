#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/user_folders.h"

namespace korven::platform {
namespace {

// Appends at length and keeps the buffer terminated. One byte is reserved for the terminator: with
// length 5 and "/.config" (8), a capacity of 14 is just enough. When the text doesn't fit, nothing
// changes.
bool copyInto(PathChar* buffer, size_t capacity, size_t& length, const char* text) {
    const size_t add = strlen(text);
    if (length + add + 1 > capacity) return false;
    memcpy(buffer + length, text, add);
    length += add;
    buffer[length] = '\0';
    return true;
}

bool writeAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing ends the loop as a failure; going on could spin forever.
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

size_t userDataRoot(PathChar* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    buffer[0] = '\0';
    size_t length = 0;
    // The XDG rule: a relative $XDG_CONFIG_HOME is ignored.
    const char* config = getenv("XDG_CONFIG_HOME");
    bool ok = false;
    if (config != nullptr && config[0] == '/') {
        ok = copyInto(buffer, capacity, length, config);
    } else {
        const char* home = getenv("HOME");
        ok = home != nullptr && home[0] != '\0' && copyInto(buffer, capacity, length, home) &&
             copyInto(buffer, capacity, length, "/.config");
    }
    if (!ok) {
        // The home path may already be in the buffer when "/.config" no longer fits; clearing it
        // keeps a caller from using the wrong folder.
        buffer[0] = '\0';
        return 0;
    }
    return length;
}

bool createDirectory(const PathChar* path) {
    if (mkdir(path, 0755) == 0) return true;
    struct stat info;
    // errno is tested before stat can overwrite it. stat follows links, so a link to a directory
    // counts as one.
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool createUserDataRoot(PathChar* root) {
    struct stat info;
    if (root == nullptr || root[0] != '/') return false;
    // An existing folder is left as it is, with its own mode.
    if (stat(root, &info) == 0) return S_ISDIR(info.st_mode);
    // Each missing level from the top down, private to the user.
    for (PathChar* at = root + 1;; ++at) {
        if (*at != '/' && *at != '\0') continue;
        if (at[-1] == '/') {  // an empty level ("//" or a trailing slash)
            if (*at == '\0') break;
            continue;
        }
        // The path is cut at this level for mkdir and mended before any return. "/home/u/.config"
        // is tried as "/home", "/home/u" and then in full; levels that exist answer EEXIST and are
        // passed over.
        const PathChar kept = *at;
        *at = '\0';
        const bool made = mkdir(root, 0700) == 0 || errno == EEXIST;
        *at = kept;
        if (!made) return false;
        if (kept == '\0') break;
    }
    // EEXIST may also have meant a plain file, so the result is checked once more.
    return stat(root, &info) == 0 && S_ISDIR(info.st_mode);
}

bool appendToFile(const PathChar* path, const char* bytes, size_t size) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // One write: with O_APPEND it lands whole at the end, never split around another
    // process's bytes (a second write for a rest could be).
    ssize_t n = 0;
    do {
        n = write(fd, bytes, size);
    } while (n < 0 && errno == EINTR);
    close(fd);
    return n == static_cast<ssize_t>(size);
}

const char* textLineEnd() { return "\n"; }

bool fileSize(const PathChar* path, uint64_t& size) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool readWholeFile(const PathChar* path, std::string& content) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    content.clear();
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool writeNewFile(const PathChar* path, const std::string& content) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, content.data(), content.size());
    // close comes first in the test so that it runs even after a failed write; it can also report
    // a late write error.
    return close(fd) == 0 && ok;
}

namespace {

// The O_TMPFILE way: written and flushed without a name, then linked under it (which,
// like O_EXCL, never replaces a file). Unsupported when the file system or the kernel
// has no unnamed files, or there is no /proc to link from: the caller goes the named way.
enum class Unnamed { Written, NameTaken, Failed, Unsupported };

Unnamed writeUnnamedThenLink(const PathChar* path, const std::string& content) {
    const char* slash = strrchr(path, '/');
    char folder[4096];
    const size_t length = slash == nullptr ? 0 : static_cast<size_t>(slash - path);
    if (length == 0 || length >= sizeof folder) return Unnamed::Unsupported;
    memcpy(folder, path, length);
    folder[length] = '\0';
    const int fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return Unnamed::Unsupported;
    if (!writeAll(fd, content.data(), content.size()) || fsync(fd) != 0) {
        close(fd);
        return Unnamed::Failed;  // nothing to remove: it never had a name
    }
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    Unnamed result = Unnamed::Written;
    if (linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW) != 0) {
        result = errno == EEXIST ? Unnamed::NameTaken : Unnamed::Unsupported;
    }
    close(fd);
    return result;
}

}  // namespace

NewFileResult writeNewFileDurably(const PathChar* path, const std::string& content) {
    switch (writeUnnamedThenLink(path, content)) {
        case Unnamed::Written: return NewFileResult::Written;
        case Unnamed::NameTaken: return NewFileResult::NameTaken;
        case Unnamed::Failed: return NewFileResult::Failed;
        case Unnamed::Unsupported: break;
    }
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? NewFileResult::NameTaken : NewFileResult::Failed;
    const bool written = writeAll(fd, content.data(), content.size()) && fsync(fd) == 0;
    if (close(fd) == 0 && written) return NewFileResult::Written;
    unlink(path);
    return NewFileResult::Failed;
}

bool replaceFileWith(const PathChar* from, const PathChar* to) {
    if (rename(from, to) != 0) return false;
    // The rename lives in the folder's entries: flush the folder too, or a power loss
    // can bring back the old file (or none).
    char folder[4096];
    const char* slash = strrchr(to, '/');
    const size_t length = slash == nullptr ? 0 : static_cast<size_t>(slash - to);
    // For "/a/b.ini" the folder is "/a". Without a folder part that fits the buffer the flush is
    // left out; the result still is true because the rename has already happened.
    if (length == 0 || length >= sizeof folder) return true;
    memcpy(folder, to, length);
    folder[length] = '\0';
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return true;
}

bool removeFile(const PathChar* path) { return unlink(path) == 0; }

std::vector<std::string> plainFileNamesIn(const PathChar* folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder);
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info;
            plain = fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
        }
        if (plain) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

uint32_t currentProcessId() { return static_cast<uint32_t>(getpid()); }

bool processIsRunning(uint32_t id) {
    // Beyond pid_t's range an id would name a process group.
    if (id == 0 || id > static_cast<uint32_t>(INT32_MAX)) return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

ExclusiveFile::~ExclusiveFile() { close(); }

CreateResult ExclusiveFile::create(const std::string& path) {
    close();
    failed_ = false;
    // O_EXCL alone already refuses any existing name, a link included; O_NOFOLLOW says so.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST || errno == ELOOP ? CreateResult::NameTaken : CreateResult::Failed;
    handle_ = fd;
    return CreateResult::Created;
}

bool ExclusiveFile::write(const void* bytes, size_t size) {
    if (handle_ < 0 || failed_) return false;
    if (!writeAll(static_cast<int>(handle_), static_cast<const char*>(bytes), size)) failed_ = true;
    return !failed_;
}

bool ExclusiveFile::flush() {
    if (handle_ < 0 || failed_) return false;
    if (fsync(static_cast<int>(handle_)) != 0) failed_ = true;
    return !failed_;
}

bool ExclusiveFile::close() {
    if (handle_ < 0) return false;
    const bool closed = ::close(static_cast<int>(handle_)) == 0;
    handle_ = -1;
    return closed && !failed_;
}

bool appendToPlainFile(const std::string& path, const std::string& bytes) {
    // O_NONBLOCK: a FIFO planted at the name must not hold the caller.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat info;
    const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool ok = plain && writeAll(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok;
}

bool rewritePlainFile(const std::string& path, const std::string& bytes) {
    // Truncated only once it is known to be a plain file.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat info;
    const bool plain = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const bool ok = plain && ftruncate(fd, 0) == 0 && writeAll(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok;
}

bool readPlainFile(const std::string& path, size_t maxBytes, std::string& content) {
    content.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxBytes;
    char chunk[4096];
    while (ok) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        content.append(chunk, static_cast<size_t>(n));
        if (content.size() > maxBytes) ok = false;
    }
    ::close(fd);
    if (!ok) content.clear();
    return ok;
}

}  // namespace korven::platform
