/*
 * Checks for paths and creates folders; an empty path counts as missing and an existing name as
 * created.
 */
#include <windows.h>

#include "platform/narrow_files.h"

namespace korven::platform {

bool pathExists(const std::string& path) {
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool createFolder(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace korven::platform
