// The vault's file operations and the no-folder case, linked in directly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files.h"
#include "instance/plugin_instance.h"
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

// Containers sharing one home folder can run savers with the same process id: a save must
// never write into a new file someone else is still writing (it would take theirs, or
// they ours), so it creates its own and leaves every other one alone.
TEST(VaultFiles, ASaveLeavesAnotherSaversNewFileAlone) {
    TempUserFolder folder;
    ASSERT_TRUE(writeSessionFile("KorvenTransientShaper", "before"));
    const std::string vault = folder.vaultPath();
    std::vector<std::string> theirs;
    for (int n = 0; n < 256; ++n) {
        theirs.push_back(vault + "." + std::to_string(platform::currentProcessId()) + "-" + std::to_string(n) + ".tmp");
        writeBytes(theirs.back(), "another container's save, half written");
    }
    EXPECT_TRUE(writeSessionFile("KorvenTransientShaper", "ours"));
    EXPECT_EQ(readBytes(vault), "ours");
    for (const std::string& path : theirs) EXPECT_EQ(readBytes(path), "another container's save, half written") << path;
    EXPECT_EQ(filesIn(folder.path() + "/KorvenAudio/CrashVault").size(), theirs.size() + 1);
}

TEST(VaultFiles, ANewFileIsNeverOpenedOverAnExistingOne) {
    TempUserFolder folder;
    const std::string path = folder.path() + "/taken.tmp";
    writeBytes(path, "someone else's");
    const platform::PathString name(path.begin(), path.end());
    EXPECT_EQ(platform::writeNewFileDurably(name.c_str(), "ours"), platform::NewFileResult::NameTaken);
    EXPECT_EQ(readBytes(path), "someone else's");
    const std::string fresh = folder.path() + "/fresh.tmp";
    const platform::PathString freshName(fresh.begin(), fresh.end());
    EXPECT_EQ(platform::writeNewFileDurably(freshName.c_str(), "ours"), platform::NewFileResult::Written);
    EXPECT_EQ(readBytes(fresh), "ours");
}

// A save's new file carries its writer's process id. The probe of a new instance removes
// the ones whose writer is gone (killed in mid-save) and leaves every other file alone: a
// live writer's, and whatever else is in the folder.
TEST(VaultFiles, TheProbeRemovesOnlyTheNewFilesOfWritersThatAreGone) {
    TempUserFolder folder;
    ASSERT_TRUE(writeSessionFile("KorvenTransientShaper", "KORVENTSI_V1:2:0.25,0.5,0.5,"));
    const std::string vault = folder.vaultPath();
    const std::string own = std::to_string(platform::currentProcessId());
    // No process ever has this id: beyond Linux's largest, and not a multiple of four on Windows.
    const std::string gone = "4294967294";
    const std::vector<std::string> removed = {vault + "." + gone + "-00000000deadbeef-0.tmp",
                                              vault + "." + gone + "-7.tmp"};
    const std::vector<std::string> kept = {vault + "." + own + "-0123456789abcdef-3.tmp", vault + ".tmp",
                                           vault + ".x-1.tmp", vault + "." + gone + "-1.txt",
                                           folder.path() + "/KorvenAudio/CrashVault/notes." + gone + "-1.tmp"};
    for (const std::string& path : removed) writeBytes(path, "half a save");
    for (const std::string& path : kept) writeBytes(path, "someone's");

    PluginInstance inst(nullptr);
    for (const std::string& path : removed) EXPECT_TRUE(fileExists(path)) << "an instance reads the vault when first asked";
    EXPECT_TRUE(inst.vaultHoldsState());
    for (const std::string& path : removed) EXPECT_FALSE(fileExists(path)) << path;
    for (const std::string& path : kept) EXPECT_EQ(readBytes(path), "someone's") << path;
    EXPECT_EQ(readSessionFile("KorvenTransientShaper"), "KORVENTSI_V1:2:0.25,0.5,0.5,");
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
    EXPECT_FALSE(inst.vaultHoldsState());
    saveSession(inst);
    EXPECT_FALSE(inst.vaultHoldsState());
    EXPECT_FALSE(shield::guarded(shield::Component::GetParameter, [] { throw 1; }));
}

}  // namespace
}  // namespace korven::shieldtest
