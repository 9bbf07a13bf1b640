// A temporary per-user folder for the editor tests, so the crash vault can be watched;
// the fake editor host and the host-call recorder are the shared ones.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#include <stdlib.h>
#else
#include <unistd.h>
#endif

#include "support/fake_editor_host.h"
#include "support/host_calls.h"

namespace korven::editortest {

// Points the per-user folder (APPDATA on Windows, XDG_CONFIG_HOME on Linux) at a fresh
// temporary folder for the life of the object, so the crash vault can be watched.
class TemporaryUserFolder {
public:
    TemporaryUserFolder() {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("korven_editor_test_" + std::to_string(processId()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        if (const char* old = std::getenv(kVariable)) previous_ = old;
        setVariable(root_.string().c_str());
    }
    ~TemporaryUserFolder() {
        setVariable(previous_ ? previous_->c_str() : nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TemporaryUserFolder(const TemporaryUserFolder&) = delete;
    TemporaryUserFolder& operator=(const TemporaryUserFolder&) = delete;

    std::filesystem::path vaultFile() const {
        return root_ / "KorvenAudio" / "CrashVault" / "KorvenTransientShaper_session.chnk";
    }
    bool vaultExists() const { return std::filesystem::exists(vaultFile()); }
    std::string vaultText() const {
        std::ifstream in(vaultFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void removeVault() const {
        std::error_code ignored;
        std::filesystem::remove(vaultFile(), ignored);
    }

private:
#if defined(_WIN32)
    static constexpr const char* kVariable = "APPDATA";
    static int processId() { return _getpid(); }
    static void setVariable(const char* value) {
        // _putenv_s updates the process environment as well as the C run time's copy.
        _putenv_s(kVariable, value ? value : "");
    }
#else
    static constexpr const char* kVariable = "XDG_CONFIG_HOME";
    static int processId() { return static_cast<int>(::getpid()); }
    static void setVariable(const char* value) {
        if (value)
            ::setenv(kVariable, value, 1);
        else
            ::unsetenv(kVariable);
    }
#endif
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

}  // namespace korven::editortest
