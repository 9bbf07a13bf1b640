// The per-user folder the fault log and the crash vault live under: %APPDATA% on Windows
// (UTF-16), $XDG_CONFIG_HOME or ~/.config on Linux. Paths are in the target's own
// character type and joined with its own separator.
#pragma once

#include <cstddef>
#include <string>

namespace korven::platform {

#if defined(_WIN32)
using PathChar = wchar_t;
constexpr PathChar kPathSeparator = L'\\';
#else
using PathChar = char;
constexpr PathChar kPathSeparator = '/';
#endif
using PathString = std::basic_string<PathChar>;

// Copies the per-user folder into buffer (capacity counts the terminator) without using
// the heap, so the fault log can call it while a fault is being handled. Returns the
// length, or 0 when the folder is unknown or does not fit.
size_t userDataRoot(PathChar* buffer, size_t capacity);

}  // namespace korven::platform
