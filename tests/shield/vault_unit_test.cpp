// The vault's file operations and the no-folder case, linked in directly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plugin/plugin_instance.h"
#include "shield/crash_vault.h"
#include "shield/host_shield.h"
#include "shield_support.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace korven::shieldtest {
namespace {

TEST(VaultFiles, RefusesEmptyProductOrTextAndReplacesTheFileWhole) {
    TempUserFolder folder;
    EXPECT_FALSE(writeSessionFile("", "KORVENTSI_V1:0:"));
    EXPECT_FALSE(writeSessionFile("KorvenTransientShaper", ""));
    EXPECT_FALSE(fileExists(folder.vaultPath()));

    EXPECT_TRUE(writeSessionFile("KorvenTransientShaper", "a much longer first text"));
    EXPECT_TRUE(writeSessionFile("KorvenTransientShaper", "short"));
    EXPECT_EQ(readBytes(folder.vaultPath()), "short");
    EXPECT_EQ(readSessionFile("KorvenTransientShaper"), "short");
    EXPECT_EQ(filesIn(folder.path() + "/KorvenAudio/CrashVault").size(), 1u);  // no new file left behind
    EXPECT_EQ(readSessionFile("OtherProduct"), "");
}

// Takes the per-user folder away entirely for one test, and gives it back.
class NoUserFolder : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", savedAppData, MAX_PATH);
        hadAppData = length > 0 && length < MAX_PATH;
        SetEnvironmentVariableW(L"APPDATA", nullptr);
#else
        const char* home = std::getenv("HOME");
        savedHome = home ? home : "";
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("HOME");
#endif
    }
    void TearDown() override {
#if defined(_WIN32)
        if (hadAppData) SetEnvironmentVariableW(L"APPDATA", savedAppData);
#else
        if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
#endif
    }
    std::string savedHome;
#if defined(_WIN32)
    wchar_t savedAppData[MAX_PATH] = {};
    bool hadAppData = false;
#endif
};

TEST_F(NoUserFolder, TheVaultIsOffAndAFaultIsStillCaught) {
    EXPECT_TRUE(vaultDirectory().empty());
    EXPECT_TRUE(sessionFilePath("KorvenTransientShaper").empty());
    EXPECT_FALSE(writeSessionFile("KorvenTransientShaper", "KORVENTSI_V1:0:0.5,"));
    EXPECT_EQ(readSessionFile("KorvenTransientShaper"), "");
    PluginInstance inst(nullptr);
    EXPECT_FALSE(inst.vaultAvailable);
    saveSession(inst);
    EXPECT_FALSE(inst.vaultAvailable);
    EXPECT_FALSE(shield::guarded(shield::Component::GetParameter, [] { throw 1; }));
}

}  // namespace
}  // namespace korven::shieldtest
