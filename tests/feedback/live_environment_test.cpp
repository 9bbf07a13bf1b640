// The running plug-in's report environment: the shell's folder, the build's developer
// directory, the clock, and the relay read from settings.ini at the moment it is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "feedback/cooldown.h"
#include "feedback/developer_mode.h"
#include "feedback/live_report_environment.h"
#include "platform/app_data_folder.h"
#include "platform/shell_launch.h"
#include "temp_folder.h"

namespace korven::feedbacktest {
namespace {

TEST(LiveReportEnvironment, FolderClockDeveloperDirectoryAndTheRelaySetting) {
    // Linux: the temporary folder is the shell's folder meanwhile. Windows: the prefix's
    // own, with settings.ini put back as found.
    TempFolder userFolder(/*asUserFolder=*/true);
    const std::string appData = platform::shellAppDataFolder();
    ASSERT_FALSE(appData.empty());
    const std::filesystem::path korven = std::filesystem::path(appData) / "KorvenAudio";
    std::filesystem::create_directories(korven);
    const std::string settings = (korven / "settings.ini").string();
    const bool hadSettings = fileExists(settings);
    const std::string saved = readBytes(settings);

    const int64_t before = feedback::secondsSinceEpoch();
    const feedback::ReportEnvironment env = feedback::liveReportEnvironment();
    EXPECT_EQ(env.appDataFolder, appData);
    EXPECT_EQ(env.developerDirectory, std::string(feedback::developerDirectory()));
    EXPECT_EQ(env.developerPython, std::string(feedback::developerPython()));
    EXPECT_GE(env.now, before);
    EXPECT_LE(env.now, feedback::secondsSinceEpoch());
    ASSERT_TRUE(env.relayUrl && env.machineId && env.startSubmission && env.openWithShell && env.startPythonScript);
    EXPECT_EQ(env.machineId().size(), 24u);

    std::filesystem::remove(settings);
    EXPECT_EQ(env.relayUrl(), "");  // no default relay
    writeBytes(settings, "[feedback]\nrelayurl = \"https://relay.example:8443/in?x=1\"\n");
    EXPECT_EQ(env.relayUrl(), "https://relay.example:8443/in?x=1");  // read at the moment of asking

    if (hadSettings) {
        writeBytes(settings, saved);
    } else {
        std::filesystem::remove(settings);
    }
}

TEST(ShellLaunch, FailuresAreReportedNotThrown) {
    EXPECT_FALSE(platform::openWithShell(""));
#if defined(_WIN32)
    EXPECT_FALSE(platform::openWithShell("C:\\no\\such\\folder\\at\\all"));
#endif
}

}  // namespace
}  // namespace korven::feedbacktest
