/*
 * Builds the settings path in steps from the shell's application-data folder and hands it to the
 * profile reader. An empty string means "folder unknown" at each step, and the two readers turn it
 * into an empty text or the caller's default.
 */
#include "platform/settings.h"

#include "platform/app_data_folder.h"
#include "platform/private_profile.h"

namespace korven::platform {

std::string perUserDataFolder() {
    std::string folder = shellAppDataFolder();
    // Without this exit an unknown folder would give "\KorvenAudio", a path from the drive's root.
    if (folder.empty()) return folder;
    return folder + kNarrowSeparator + "KorvenAudio";
}

std::string settingsFilePath() {
    std::string folder = perUserDataFolder();
    if (folder.empty()) return folder;
    return folder + kNarrowSeparator + "settings.ini";
}

std::string ReadSettingText(const char* section, const char* key, size_t capacity) {
    const std::string file = settingsFilePath();
    if (file.empty()) return std::string();
    return readProfileText(file, section, key, capacity);
}

int ReadSettingInt(const char* section, const char* key, int defaultValue) {
    const std::string file = settingsFilePath();
    if (file.empty()) return defaultValue;
    return readProfileInt(file, section, key, defaultValue);
}

}  // namespace korven::platform
