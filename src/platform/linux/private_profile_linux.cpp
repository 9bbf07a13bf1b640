// Linux has no private-profile functions: the file is read whole and looked up with the
// same rules (platform/ini_text.h).
#include <optional>

#include "platform/files.h"
#include "platform/ini_text.h"
#include "platform/private_profile.h"

namespace korven::platform {
namespace {

std::optional<std::string> lookUp(const std::string& file, const char* section, const char* key) {
    std::string text;
    if (section == nullptr || key == nullptr || !readWholeFile(file.c_str(), text)) return std::nullopt;
    return findIniValue(text, section, key);
}

}  // namespace

std::string readProfileText(const std::string& file, const char* section, const char* key, size_t capacity) {
    if (capacity == 0) return std::string();
    std::string value = lookUp(file, section, key).value_or(std::string());
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

int readProfileInt(const std::string& file, const char* section, const char* key, int defaultValue) {
    // The Windows reader takes the text into a small buffer first; an empty text keeps the default.
    const std::string value = readProfileText(file, section, key, 30);
    if (value.empty()) return defaultValue;
    return parseProfileInt(value);
}

}  // namespace korven::platform
