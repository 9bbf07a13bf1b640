// The per-user settings file, KorvenAudio/settings.ini in the shell's application-data
// folder. Only ever read, and read at the moment a value is needed, so an edit takes
// effect at the next read. Any service (update, feedback) reads its keys through here.
#pragma once

#include <cstddef>
#include <string>

#include "platform/app_data_folder.h"
#include "platform/private_profile.h"

namespace korven::platform {

// Buffer capacities of the keys (the value kept is one character shorter).
constexpr size_t kFolderSettingCapacity = 260;  // [Updates] VstDir
constexpr size_t kUrlSettingCapacity = 512;     // [Updates] TunnelUrl, [Feedback] RelayUrl, ServerUrl

// Inline, so that only the target's own services stand below the code that reads them.

// The application-data folder + separator + "KorvenAudio"; empty when the folder is unknown.
inline std::string perUserDataFolder() {
    std::string folder = shellAppDataFolder();
    if (folder.empty()) return folder;
    return folder + kNarrowSeparator + "KorvenAudio";
}

// perUserDataFolder() + separator + "settings.ini"; empty when the folder is unknown.
inline std::string settingsFilePath() {
    std::string folder = perUserDataFolder();
    if (folder.empty()) return folder;
    return folder + kNarrowSeparator + "settings.ini";
}

// The key's text cut to capacity - 1 characters; empty when absent or the folder is unknown.
inline std::string ReadSettingText(const char* section, const char* key, size_t capacity) {
    const std::string file = settingsFilePath();
    if (file.empty()) return std::string();
    return readProfileText(file, section, key, capacity);
}

// The key's integer; defaultValue when absent, empty or the folder is unknown.
inline int ReadSettingInt(const char* section, const char* key, int defaultValue) {
    const std::string file = settingsFilePath();
    if (file.empty()) return defaultValue;
    return readProfileInt(file, section, key, defaultValue);
}

}  // namespace korven::platform
