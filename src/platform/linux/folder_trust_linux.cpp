#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/folder_trust.h"

namespace korven::platform {
namespace {

constexpr size_t kLongestPath = 4096;

// The rule, component by component from "/" down, each looked at with lstat (never
// through a link):
// - no component is a symbolic link, every one is a directory;
// - every one is owned by the user or by root;
// - the folder itself is writable by neither its group nor others;
// - a parent may be group or other writable only when it is sticky (as /tmp is): others
//   can then add names there but cannot rename or remove ours.
bool componentIsTrusted(const std::string& path, bool isFolderItself) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode)) return false;
    if (info.st_uid != geteuid() && info.st_uid != 0) return false;
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!othersMayWrite) return true;
    return !isFolderItself && (info.st_mode & S_ISVTX) != 0;
}

}  // namespace

bool isPrivateFolder(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > kLongestPath) return false;
    if (path.find('\0') != std::string::npos) return false;
    // The components as written; "." and ".." would let the text name another folder
    // than the one checked.
    std::string soFar;
    size_t at = 1;
    if (!componentIsTrusted("/", path.find_first_not_of('/') == std::string::npos)) return false;
    while (at < path.size()) {
        const size_t end = path.find('/', at);
        const size_t stop = end == std::string::npos ? path.size() : end;
        const std::string name = path.substr(at, stop - at);
        at = stop + 1;
        if (name.empty()) continue;  // "//" or a trailing slash
        if (name == "." || name == "..") return false;
        soFar += "/" + name;
        const bool last = path.find_first_not_of('/', stop) == std::string::npos;
        if (!componentIsTrusted(soFar, last)) return false;
    }
    return true;
}

}  // namespace korven::platform
