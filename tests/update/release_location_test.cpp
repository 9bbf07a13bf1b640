// The release base URL's resolution order and trimming, and the developer folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app_data_folder.h"
#include "update/release_location.h"
#include "update_test_support.h"

namespace {

using korven::updatetest::TempFolder;
using korven::updatetest::UserDataFolder;
using korven::updatetest::writeBytes;
using namespace KorvenUpdateShield;
const std::string kSep(1, korven::platform::kNarrowSeparator);

// Gives each test its own per-user folder and developer folder. The tests put files into them
// through the three helpers and then ask resolveReleaseBaseUrl what it makes of them.
class ReleaseBase : public testing::Test {
protected:
    UserDataFolder user;
    TempFolder dev;
    // Is told only the developer folder's path; the resolver has to find the per-user files on its
    // own.
    ReleaseSources sources;

    // Makes the releases folder anew, because developerFile writes into it without creating it.
    void SetUp() override {
        sources.developerDir = dev.path();
        korven::updatetest::removePath(dev.file("releases"));
        std::filesystem::create_directories(dev.file("releases"));
    }
    void settings(const std::string& text) { writeBytes(user.file("settings.ini"), text); }
    void releaseFile(const std::string& text) { writeBytes(user.file("release_url.txt"), text); }
    void developerFile(const std::string& text) { writeBytes(dev.path() + kSep + "releases" + kSep + "public_url.txt", text); }
};

TEST_F(ReleaseBase, FirstNonEmptySourceWins) {
    struct Case {
        const char* settings;  // nullptr: no file
        const char* release;
        const char* developer;
        const char* expected;
    };
    // The order is settings.ini, release_url.txt, then the developer's public_url.txt. A source
    // that is there but empty, such as "TunnelUrl=" or a lone line break, passes the choice on to
    // the next. The ini value loses its quotes and its section and key match in either case,
    // whereas release_url.txt keeps quotes. A closing slash stays in both.
    const Case cases[] = {
        {"[Updates]\nTunnelUrl=https://tunnel\n", "https://release\n", "https://dev\n", "https://tunnel"},
        {"[Updates]\nTunnelUrl=\n", "https://release\n", "https://dev\n", "https://release"},
        {nullptr, "https://release\n", "https://dev\n", "https://release"},
        {nullptr, "", "https://dev\n", "https://dev"},
        {nullptr, "\n", "https://dev\n", "https://dev"},
        {nullptr, nullptr, nullptr, ""},
        {"[updates]\ntunnelurl = \"https://quoted/\" \n", nullptr, nullptr, "https://quoted/"},
        // release_url.txt: only trailing CR, LF and spaces go; leading blanks and quotes stay.
        {nullptr, "  \"https://r\" \r\n\r\n", nullptr, "  \"https://r\""},
        {nullptr, "https://first\nhttps://second\n", nullptr, "https://first"},
        {nullptr, nullptr, "https://dev/ \r\n", "https://dev/"},
    };
    for (const Case& c : cases) {
        korven::updatetest::removePath(user.file("settings.ini"));
        korven::updatetest::removePath(user.file("release_url.txt"));
        korven::updatetest::removePath(dev.path() + kSep + "releases" + kSep + "public_url.txt");
        // A null pointer leaves the file out, while "" writes an empty one; the table needs both.
        if (c.settings) settings(c.settings);
        if (c.release) releaseFile(c.release);
        if (c.developer) developerFile(c.developer);
        EXPECT_EQ(resolveReleaseBaseUrl(sources), c.expected)
            << (c.settings ? c.settings : "-") << " | " << (c.release ? c.release : "-");
    }
}

TEST_F(ReleaseBase, LinesAreCutAt511Characters) {
    const std::string longLine = "https://" + std::string(600, 'x');
    releaseFile(longLine + "\n");
    EXPECT_EQ(resolveReleaseBaseUrl(sources), longLine.substr(0, 511));
}

TEST_F(ReleaseBase, WithoutAPerUserFolderOnlyTheDeveloperFileCounts) {
    settings("[Updates]\nTunnelUrl=https://tunnel\n");
    releaseFile("https://release\n");
    developerFile("https://dev\n");
    // Both per-user files exist and would win, so only this switch can make the developer's
    // address come out.
    sources.useUserFiles = false;
    EXPECT_EQ(resolveReleaseBaseUrl(sources), "https://dev");
    // Where the folder can't be hidden this half is skipped. Where it can, the switch is on again,
    // and the missing folder alone must lead to the same answer.
    if (user.hideAppDataFolder()) {
        sources.useUserFiles = true;
        EXPECT_EQ(resolveReleaseBaseUrl(sources), "https://dev");
    }
}

TEST_F(ReleaseBase, BuiltInLocationIsHttps) {
    const ReleaseSources built = ReleaseSources::fromBuild();
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(built.builtInBase.rfind("https://", 0), 0u) << built.builtInBase;
    EXPECT_NE(built.builtInBase.back(), '/');
}

// A developer folder counts only when no other user can write to it.
TEST(DeveloperFolder, OnlyAPrivateFolderCounts) {
    TempFolder base;
    const std::string mine = base.file("mine");
    const std::string shared = base.file("shared");
    std::filesystem::create_directories(mine);
    std::filesystem::create_directories(shared);
    namespace fs = std::filesystem;
    // replace sets the mode to exactly 0700, whatever the umask left when the folder was created.
    fs::permissions(mine, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(trustedDeveloperFolder(mine), mine);
    EXPECT_EQ(trustedDeveloperFolder(""), "");
    EXPECT_EQ(trustedDeveloperFolder(base.file("missing")), "");
#if !defined(_WIN32)
    // Mode 0702: write permission for others is enough to have the folder refused, which shows as
    // an empty string.
    fs::permissions(shared, fs::perms::owner_all | fs::perms::others_write, fs::perm_options::replace);
    EXPECT_EQ(trustedDeveloperFolder(shared), "");
    // The link leads to the folder accepted above, so it is refused for being a link and not for
    // its target's permissions.
    fs::create_directory_symlink(mine, base.file("link"));
    EXPECT_EQ(trustedDeveloperFolder(base.file("link")), "");
#endif
}

}  // namespace
