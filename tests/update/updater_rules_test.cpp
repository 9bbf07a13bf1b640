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

// Both separators count on every platform, and the last of either kind wins. A path without one
// comes back whole, "P.dll" for "P.dll", while "\P.dll" gives an empty folder.
TEST(UpdaterRules, PluginFolderIsThePathUpToItsLastSeparator) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\X\\P.dll", "C:\\X"}, {"/usr/lib/vst/K.so", "/usr/lib/vst"}, {"C:/mixed\\dir/P.dll", "C:/mixed\\dir"},
        {"P.dll", "P.dll"},        {"", ""},                             {"\\P.dll", ""},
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
    // The plug-in's own folder comes first, then the shared folder, the developer folder, the bare
    // file name and the common VST3 folder. Tests that expect a certain copy to start rely on this
    // order.
    EXPECT_EQ(updaterCandidates("P" + S + "plugins", "DEVDIR"),
              (std::vector<std::string>{"P" + S + "plugins" + S + name, shared, dev, name, vst3}));
    // A Dev folder and an empty folder are never looked in.
    EXPECT_EQ(updaterCandidates("P" + S + "dEV", "DEVDIR"), (std::vector<std::string>{shared, dev, name, vst3}));
    EXPECT_EQ(updaterCandidates("", "DEVDIR"), (std::vector<std::string>{shared, dev, name, vst3}));
    // Installed in the shared folder: the first two name the same file.
    const auto same = updaterCandidates(platform::kSharedPluginFolder, "DEVDIR");
    // Duplicates stay in the list, so its length is five whenever the plug-in's folder is usable.
    ASSERT_EQ(same.size(), 5u);
    EXPECT_EQ(same[0], same[1]);
}

// An option is left out together with its value when the value is empty, so two empty values give
// empty text. Each option brings its own leading space, because the text follows directly after
// the program name.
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
    // Joins both rules as a launch does, from the plug-in's path to the finished text.
    EXPECT_EQ(updaterParameterText(pluginFolderOf("C:\\X\\P.dll"), "C:\\Host\\host.exe"),
              " --seed-dir \"C:\\X\" --relaunch \"C:\\Host\\host.exe\"");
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
