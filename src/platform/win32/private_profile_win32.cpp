/*
 * Reads text and numbers from INI files, guarding against null names before Windows is called,
 * because a null section or key would request a list of names instead of a value.
 */
#include <windows.h>

#include <vector>

#include "platform/private_profile.h"

namespace korven::platform {

std::string readProfileText(const std::string& file, const char* section, const char* key, size_t capacity) {
    if (capacity == 0 || section == nullptr || key == nullptr) return std::string();
    std::vector<char> buffer(capacity, '\0');
    const DWORD n = GetPrivateProfileStringA(section, key, "", buffer.data(), static_cast<DWORD>(capacity), file.c_str());
    // Capacity includes the NUL: 8 allows at most seven characters.
    return std::string(buffer.data(), n < capacity ? n : capacity - 1);
}

int readProfileInt(const std::string& file, const char* section, const char* key, int defaultValue) {
    if (section == nullptr || key == nullptr) return defaultValue;
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, file.c_str()));
}

}  // namespace korven::platform
