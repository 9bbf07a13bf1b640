/*
 * Checks paths with stat, following links, and makes single folders for the owner only, accepting
 * existing names.
 */
#include <errno.h>
#include <sys/stat.h>

#include "platform/narrow_files.h"

namespace korven::platform {

bool pathExists(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool createFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

}  // namespace korven::platform
