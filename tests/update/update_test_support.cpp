#include "update_test_support.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>
#if defined(_WIN32)
#include <windows.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif

namespace korven::updatetest {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
#if defined(_WIN32)
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    const fs::path dir =
        fs::temp_directory_path() / ("korven_update_" + std::to_string(pid) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path_ = dir.string();
}

TempFolder::~TempFolder() { removePath(path_); }

std::string TempFolder::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

void removePath(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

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
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    return true;
#endif
}

}  // namespace korven::updatetest
