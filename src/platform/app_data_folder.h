// The shell's per-user application-data folder in narrow text: SHGetFolderPathA
// (CSIDL_APPDATA) on Windows, $XDG_CONFIG_HOME or ~/.config on Linux. Looked up anew at
// every call; empty when it cannot be found.
#pragma once

#include <string>

namespace korven::platform {

#if defined(_WIN32)
constexpr char kNarrowSeparator = '\\';
#else
constexpr char kNarrowSeparator = '/';
#endif

std::string shellAppDataFolder();

}  // namespace korven::platform
