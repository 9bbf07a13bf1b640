// The per-user settings file, KorvenAudio/settings.ini in the shell's application-data
// folder. Only ever read, and read at the moment a value is needed, so an edit takes
// effect at the next read. Any service (update, feedback) reads its keys through here.
#pragma once

#include <cstddef>
#include <string>

namespace korven::platform {

// Buffer capacities of the keys (the value kept is one character shorter).
constexpr size_t kFolderSettingCapacity = 260;  // [Updates] VstDir
constexpr size_t kUrlSettingCapacity = 512;     // [Updates] TunnelUrl, [Feedback] RelayUrl, ServerUrl

// The application-data folder + separator + "KorvenAudio"; empty when the folder is unknown.
std::string perUserDataFolder();

// perUserDataFolder() + separator + "settings.ini"; empty when the folder is unknown.
std::string settingsFilePath();

// The key's text cut to capacity - 1 characters; empty when absent or the folder is unknown.
std::string ReadSettingText(const char* section, const char* key, size_t capacity);

// The key's integer; defaultValue when absent, empty or the folder is unknown.
int ReadSettingInt(const char* section, const char* key, int defaultValue);

}  // namespace korven::platform
