// The launch's fixed rules as tables: plug-in folder, Dev folders, candidate order and
// the updater's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app_data_folder.h"
#include "platform/plugin_folders.h"
#include "update/updater_launch.h"

namespace {

using namespace KorvenUpdateShield;
namespace platform = korven::platform;
const std::string S(1, platform::kNarrowSeparator);

TEST(UpdaterRules, PluginFolderIsThePathUpToItsLastSeparator) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\X\\P.dll", "C:\\X"}, {"/usr/lib/vst/K.so", "/usr/lib/vst"}, {"C:/mixed\\dir/P.dll", "C:/mixed\\dir"},
        {"P.dll", "P.dll"},        {"", ""},                             {"\\P.dll", ""},
        // A bare drive keeps its separator: "D:" alone names the drive's current folder.
        {"D:\\P.dll", "D:\\"},      {"d:/P.dll", "d:/"},                  {"D:\\X\\P.dll", "D:\\X"},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(pluginFolderOf(path), folder) << path;
}

// The match needs a separator followed by exactly these three letters at the end. "Dev" alone
// lacks the separator, "MyDev" and "Devs" are longer names, and a trailing separator leaves an
// empty last part.
TEST(UpdaterRules, DevFoldersInAnyLetterCase) {
    const std::pair<std::string, bool> cases[] = {
        {"X" + S + "Dev", true},  {"X" + S + "dev", true},  {"X" + S + "DEV", true}, {S + "dEv", true},
        {"Dev", false},           {"X" + S + "Devs", false}, {"X" + S + "MyDev", false}, {"", false},
        {"X" + S + "Dev" + S, false},
    };
    for (const auto& [folder, dev] : cases) EXPECT_EQ(isDevFolder(folder), dev) << folder;
}

TEST(UpdaterRules, CandidatesInOrder) {
    const std::string name = platform::kUpdaterFileName;
    const std::string shared = std::string(platform::kSharedPluginFolder) + S + name;
    const std::string vst3 = std::string(platform::kCommonVst3Folder) + S + name;
    const std::string dev = "DEVDIR" + S + name;
    const std::string plugins = S + "P" + S + "plugins";
    EXPECT_EQ(updaterCandidates(plugins, "DEVDIR"), (std::vector<std::string>{plugins + S + name, shared, dev, vst3}));
    // A Dev folder and an empty folder are never looked in; without a developer folder
    // there is no developer candidate (never a name at the file system's root).
    EXPECT_EQ(updaterCandidates(S + "P" + S + "dEV", "DEVDIR"), (std::vector<std::string>{shared, dev, vst3}));
    EXPECT_EQ(updaterCandidates("", "DEVDIR"), (std::vector<std::string>{shared, dev, vst3}));
    EXPECT_EQ(updaterCandidates(plugins, ""), (std::vector<std::string>{plugins + S + name, shared, vst3}));
    // Installed in the shared folder: the first two name the same file.
    const auto same = updaterCandidates(platform::kSharedPluginFolder, "DEVDIR");
    ASSERT_EQ(same.size(), 4u);
    EXPECT_EQ(same[0], same[1]);
}

// Any user may create folders at a drive's root, so neither the root nor a folder right
// below it is looked in; a relative name (the host's current folder) never is either.
TEST(UpdaterRules, FoldersOtherUsersCanPlantInAreNotCandidates) {
    const std::pair<std::string, bool> cases[] = {
        {"D:", true},           {"D:\\", true},           {"d:/", true},
        {"D:\\VST", true},       {"D:\\VST\\", true},      {"D:\\VST\\\\", true},
        {"D:/VST", true},       {"D:\\VST\\Korven", false}, {"C:\\Program Files\\VstPlugins", false},
        {"plugins", true},      {"", true},               {"DX:\\VST", true},
        {"/usr/lib/vst", false}, {"\\\\server\\share\\vst", false},
    };
    for (const auto& [folder, plantable] : cases) {
        EXPECT_EQ(othersCanPlantIn(folder), plantable) << folder;
        const auto candidates = updaterCandidates(folder, "");
        const bool looked = !candidates.empty() && candidates[0] == folder + S + platform::kUpdaterFileName;
        EXPECT_EQ(looked, !plantable && !isDevFolder(folder)) << folder;
    }
    for (const std::string& c : updaterCandidates("/P/plugins", "/D")) {
        EXPECT_NE(c, std::string(platform::kUpdaterFileName)) << "a relative name is searched in the current folder";
    }
}

TEST(UpdaterRules, CommandLine) {
    struct Case {
        std::string folder, host, text;
    };
    const Case cases[] = {
        {"C:\\X", "C:\\Host\\host.exe", " --seed-dir \"C:\\X\" --relaunch \"C:\\Host\\host.exe\""},
        {"P.dll", "", " --seed-dir \"P.dll\""},
        {"", "C:\\Host\\host.exe", " --relaunch \"C:\\Host\\host.exe\""},
        {"", "", ""},
        {"C:\\Program Files\\VstPlugins", "C:\\A \"B\"\\h.exe",
         " --seed-dir \"C:\\Program Files\\VstPlugins\" --relaunch \"C:\\A \"B\"\\h.exe\""},
    };
    for (const Case& c : cases) EXPECT_EQ(updaterParameterText(c.folder, c.host), c.text);
    EXPECT_EQ(updaterParameterText(pluginFolderOf("C:\\X\\P.dll"), "C:\\Host\\host.exe"),
              " --seed-dir \"C:\\X\" --relaunch \"C:\\Host\\host.exe\"");
    // A plug-in at a drive's root gives that root, never the drive-relative "D:".
    EXPECT_EQ(updaterParameterText(pluginFolderOf("D:\\P.dll"), ""), " --seed-dir \"D:\\\"");
}

TEST(UpdaterRules, ArgumentVector) {
    EXPECT_EQ(updaterArguments("/u/KorvenUpdater", "/opt/vst", "/usr/bin/host"),
              (std::vector<std::string>{"/u/KorvenUpdater", "--seed-dir", "/opt/vst", "--relaunch", "/usr/bin/host"}));
    // A value stays one element whatever it contains: spaces and semicolons neither split it nor
    // get quoted.
    EXPECT_EQ(updaterArguments("u", "", "/h; rm -rf /"), (std::vector<std::string>{"u", "--relaunch", "/h; rm -rf /"}));
    EXPECT_EQ(updaterArguments("u", "", ""), (std::vector<std::string>{"u"}));
}

}  // namespace
