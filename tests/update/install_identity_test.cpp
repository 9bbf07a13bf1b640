// The install identity: constants, the module's own path, and the substitute path from
// [Updates] VstDir when no module name can be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app_data_folder.h"
#include "platform/own_module.h"
#include "platform/plugin_folders.h"
#include "update/install_identity.h"
#include "update_test_support.h"

namespace {

using korven::updatetest::TempFolder;
using korven::updatetest::UserDataFolder;
using korven::updatetest::writeBytes;
namespace platform = korven::platform;
namespace fs = std::filesystem;
using namespace KorvenUpdateShield;

// Checks how the client learns what is installed and where. A module path is taken as it stands;
// when it is empty, the VstDir setting is cut to 259 characters and used if that name exists, and
// otherwise the shared plug-in folder is used. Tests that write settings.ini hold a
// UserDataFolder, because that is the folder the settings are read from.
const std::string kSep(1, platform::kNarrowSeparator);
// Both substitute paths end in this name, whatever the real file is called.
const std::string kModuleName = std::string("KorvenTransientShaper") + platform::kModuleExtension;

TEST(InstallIdentity, FillsTheFourFieldsFromTheLoadedModule) {
    UserDataFolder folder;
    KorvenUpdateClient client;
    FillInstallIdentity(client);
    EXPECT_EQ(client.status.productName, "KorvenTransientShaper");
    EXPECT_EQ(client.status.installedVersion, "3.0.0");
    EXPECT_EQ(client.status.installedBuild, 20261121u);
    // Linked into this test program, the code's own module is the program itself.
    const std::string program = fs::path(platform::hostProgramPath()).filename().string();
    EXPECT_NE(program, "");
    EXPECT_EQ(fs::path(client.status.installPath).filename().string(), program);
    EXPECT_TRUE(fs::path(client.status.installPath).is_absolute()) << client.status.installPath;
    EXPECT_EQ(client.status.installPath, platform::ownModulePath());
}

TEST(InstallIdentity, LatestReleaseStartsEmpty) {
    KorvenUpdateClient client;
    FillInstallIdentity(client);
    // The client has been filled by now, so these lines also show that filling leaves the state
    // and the release fields alone.
    EXPECT_EQ(client.currentState(), Idle);
    EXPECT_EQ(client.status.latestVersion, "");
    EXPECT_EQ(client.status.latestBuild, 0u);
    EXPECT_EQ(client.status.releaseUrl, "");
    EXPECT_EQ(client.status.releaseNotes, "");
}

TEST(InstallIdentity, SubstitutePathUsesVstDirOnlyWhenItExists) {
    TempFolder dir;
    const std::string shared = std::string(platform::kSharedPluginFolder) + kSep + kModuleName;
    EXPECT_EQ(substituteInstallPath(""), shared);
    // A folder that does not exist gives the same answer as no setting.
    EXPECT_EQ(substituteInstallPath(dir.file("missing")), shared);
    EXPECT_EQ(substituteInstallPath(dir.path()), dir.path() + kSep + kModuleName);
    writeBytes(dir.file("plain_file"), "x");  // any existing name counts, as GetFileAttributes does
    EXPECT_EQ(substituteInstallPath(dir.file("plain_file")), dir.file("plain_file") + kSep + kModuleName);
}

TEST(InstallIdentity, ModulePathWinsOverTheSettings) {
    UserDataFolder folder;
    TempFolder dir;
    writeBytes(folder.file("settings.ini"), "[Updates]\nVstDir=" + dir.path() + "\n");
    // The setting is already in place and this path names no real file, yet it comes back
    // unchanged: a non-empty module path is neither tested nor replaced.
    EXPECT_EQ(resolveInstallPath("X" + kSep + "Renamed" + platform::kModuleExtension),
              "X" + kSep + "Renamed" + platform::kModuleExtension);
    EXPECT_EQ(resolveInstallPath(""), dir.path() + kSep + kModuleName);
}

TEST(InstallIdentity, VstDirIsCutTo259CharactersBeforeTheExistenceTest) {
    UserDataFolder folder;
    TempFolder dir;
    // A real folder whose path is exactly 259 characters; the setting names it plus 41 more.
    const size_t pad = 259 - dir.path().size() - 1;
    // The extra 1 in pad pays for the separator: a 40-character folder gives pad 218, and 40 + 1 +
    // 218 = 259. The temporary path must be shorter than 259 characters, or the unsigned
    // subtraction wraps.
    const std::string exact = dir.path() + kSep + std::string(pad, 'd');
    ASSERT_EQ(exact.size(), 259u);
    fs::create_directories(exact);
    // The setting is 300 characters long and names nothing. If existence were tested before the
    // cut, the answer would be the shared folder.
    writeBytes(folder.file("settings.ini"), "[Updates]\nVstDir=" + exact + std::string(41, 'z') + "\n");
    EXPECT_EQ(resolveInstallPath(""), exact + kSep + kModuleName);
}

}  // namespace
