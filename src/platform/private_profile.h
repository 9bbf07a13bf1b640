// Reading private-profile (INI) files: GetPrivateProfileString/Int on Windows, our own
// reader with the same rules on Linux. Paths and texts are narrow.
#pragma once

#include <cstddef>
#include <string>

namespace korven::platform {

// The key's text, cut to capacity - 1 characters; empty when the file, the section or
// the key is missing (or capacity is 0).
std::string readProfileText(const std::string& file, const char* section, const char* key, size_t capacity);

// The key's decimal integer; defaultValue when the file, section or key is missing or
// the value is empty.
int readProfileInt(const std::string& file, const char* section, const char* key, int defaultValue);

}  // namespace korven::platform
