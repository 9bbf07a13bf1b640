// A fake window for the editor's portable input code, and a host callback that records
// what the plug-in tells the host.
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

#include "editor/editor_host.h"
#include "plugin/plugin_instance.h"

namespace korven::editortest {

struct HostRecord {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

inline std::vector<HostRecord>& hostRecords() {
    static std::vector<HostRecord> records;
    return records;
}

inline intptr_t KORVEN_VST_CALL recordHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*,
                                           float opt) {
    hostRecords().push_back({opcode, index, value, opt});
    return 0;
}

inline std::vector<HostRecord> automations() {
    std::vector<HostRecord> out;
    for (const HostRecord& r : hostRecords())
        if (r.opcode == vst::audioMasterAutomate) out.push_back(r);
    return out;
}

class FakeEditorHost : public editor::EditorHost {
public:
    platform::NativeWindow window() const override { return nullptr; }
    void invalidate() override { ++invalidations; }
    void setCapture() override { ++captures; captured = true; }
    void releaseCapture() override { ++releases; captured = false; }
    void setFocus() override { ++focuses; }
    bool shiftDown() const override { return shift; }
    int popupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY) override {
        ++menus;
        menuItems = items;
        menuX = clientX;
        menuY = clientY;
        return menuAnswer;
    }
    int messageBox(const std::string&, const std::string&, editor::MessageBoxKind) override { return 0; }
    void resizeWindow(int width, int height) override { resizes.push_back({width, height}); }
    void hidePluginWindow() override { ++hides; }
    uint64_t tickCount() const override { return now; }

    int invalidations = 0;
    int captures = 0;
    int releases = 0;
    bool captured = false;
    int focuses = 0;
    bool shift = false;
    int menus = 0;
    std::vector<editor::MenuItem> menuItems;
    int menuX = -1;
    int menuY = -1;
    int menuAnswer = 0;
    struct Size { int width, height; };
    std::vector<Size> resizes;
    int hides = 0;
    uint64_t now = 50000;
};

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
