/*
 * Gives a test the per-user data folder in a known state and undoes that afterwards. The
 * constructor keeps the bytes of the three named files in memory and deletes the files; the
 * destructor deletes what the test left under those names and writes the kept bytes back. Neither
 * touches other names in the folder one by one.
 */
#include "update_test_support.h"

#include <filesystem>

#include <stdlib.h>
#if defined(_WIN32)
#include <windows.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif

namespace korven::updatetest {
namespace fs = std::filesystem;

namespace {
const char* const kKeptFiles[3] = {"settings.ini", "release_url.txt", "KorvenUpdater.exe"};
}

UserDataFolder::UserDataFolder() {
#if defined(_WIN32)
    char buffer[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer);
    path_ = std::string(buffer) + "\\KorvenAudio";
#else
    setenv("XDG_CONFIG_HOME", temp_.path().c_str(), 1);
    path_ = temp_.path() + "/KorvenAudio";
#endif
    fs::create_directories(path_);
    for (int i = 0; i < 3; ++i) {
        // Tells an absent file from an empty one, whose saved bytes look the same.
        had_[i] = fileExists(file(kKeptFiles[i]));
        if (had_[i]) saved_[i] = readBytes(file(kKeptFiles[i]));
        removePath(file(kKeptFiles[i]));
    }
}

UserDataFolder::~UserDataFolder() {
    for (int i = 0; i < 3; ++i) {
        removePath(file(kKeptFiles[i]));
        if (had_[i]) writeBytes(file(kKeptFiles[i]), saved_[i]);
    }
#if !defined(_WIN32)
    unsetenv("XDG_CONFIG_HOME");
    if (!home_.empty()) setenv("HOME", home_.c_str(), 1);
#endif
}

std::string UserDataFolder::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

bool UserDataFolder::hideAppDataFolder() {
#if defined(_WIN32)
    return false;
#else
    const char* home = getenv("HOME");
    if (home != nullptr) home_ = home;
    // A lookup that falls back from XDG_CONFIG_HOME to HOME must find neither.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    return true;
#endif
}

}  // namespace korven::updatetest
