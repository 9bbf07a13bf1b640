// File-system questions asked with narrow paths (as the update service keeps them).
#pragma once

#include <string>

namespace korven::platform {

// True when any file or folder of that name exists (GetFileAttributesA succeeds).
bool pathExists(const std::string& path);

// Creates one folder level; an existing folder or a failure is not reported apart.
bool createFolder(const std::string& path);

}  // namespace korven::platform
