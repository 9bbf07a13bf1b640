// What the update service's tests share: a temporary folder of their own, file helpers,
// and the real per-user data folder of the running target.
#pragma once

#include <string>

#include "support/temp_files.h"

namespace korven::updatetest {

// A fresh, empty folder under the system's temporary folder, removed with the object.
class TempFolder : public testhost::TempFolder {
public:
    TempFolder() : testhost::TempFolder("korven_update") {}
};

using testhost::fileExists;
using testhost::readBytes;
using testhost::removePath;
using testhost::writeBytes;

// The per-user data folder (application-data folder + "KorvenAudio") as the code under
// test finds it. Linux: a fresh temporary folder made this process's XDG_CONFIG_HOME.
// Windows: the prefix's own roaming folder (it cannot be moved per process); the files
// the tests write there are put back as they were. CTest runs such tests under one
// resource lock.
class UserDataFolder {
public:
    UserDataFolder();
    ~UserDataFolder();
    UserDataFolder(const UserDataFolder&) = delete;
    UserDataFolder& operator=(const UserDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;

    // Leaves the process without any application-data folder (Linux only; false on Windows).
    bool hideAppDataFolder();

private:
    TempFolder temp_;
    std::string path_;
    std::string saved_[3];
    bool had_[3] = {};
    std::string home_;
};

}  // namespace korven::updatetest
