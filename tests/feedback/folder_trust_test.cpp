// Which folders count as the user's alone, over real folders: made here, handed to a
// second user, opened to the group or to everyone, reached through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app_data_folder.h"
#include "platform/folder_trust.h"
#include "other_users.h"
#include "temp_folder.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korven::feedbacktest {
namespace {

namespace fs = std::filesystem;

TEST(FolderTrust, AFolderOfTheUsersOwnIsPrivate) {
    TempFolder folder;
    const std::string mine = folder.join({"mine"});
    fs::create_directories(mine);
#if !defined(_WIN32)
    chmod(mine.c_str(), 0700);
#endif
    EXPECT_TRUE(platform::isPrivateFolder(mine));
    EXPECT_TRUE(platform::isPrivateFolder(mine + platform::kNarrowSeparator));
}

TEST(FolderTrust, WhatIsNotAFolderOrNotNamedWhollyIsNot) {
    TempFolder folder;
    const std::string file = folder.join({"plain.txt"});
    writeBytes(file, "x");
    fs::create_directories(folder.join({"a", "b"}));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"empty", ""},
        {"missing", folder.join({"missing"})},
        {"a file", file},
        {"relative", "a"},
        {"a dot-dot step", folder.join({"a", "..", "a"})},
        {"a dot step", folder.join({"a", ".", "b"})},
#if defined(_WIN32)
        {"drive-relative", "C:a"},
#endif
    };
    for (const auto& c : cases) EXPECT_FALSE(platform::isPrivateFolder(c.path)) << c.what << ": " << c.path;
}

#if defined(_WIN32)

TEST(FolderTrust, AFolderEveryoneMayWriteToIsNot) {
    TempFolder folder;
    const std::string dir = folder.join({"dev"});
    fs::create_directories(dir);
    ASSERT_TRUE(platform::isPrivateFolder(dir));
    ASSERT_TRUE(grantEveryoneWrite(dir));
    EXPECT_FALSE(platform::isPrivateFolder(dir));
    EXPECT_FALSE(platform::isPrivateFolder(folder.join({"dev", "below"}))) << "missing";
}

TEST(FolderTrust, AFolderReachedThroughADirectoryLinkIsNot) {
    std::string fixture = KORVEN_LINK_FIXTURE;
    for (char& c : fixture) c = c == '/' ? '\\' : c;
    ASSERT_TRUE(platform::isPrivateFolder(fixture + "\\real"));
    EXPECT_FALSE(platform::isPrivateFolder(fixture + "\\link"));
    EXPECT_FALSE(platform::isPrivateFolder(fixture + "\\link\\"));
}

#else

TEST(FolderTrust, AFolderOthersMayWriteIsNot) {
    TempFolder folder;
    const std::string dir = folder.join({"dev"});
    fs::create_directories(dir);
    for (const mode_t mode : {0770, 0702, 0777, 01777}) {
        chmod(dir.c_str(), mode);
        EXPECT_FALSE(platform::isPrivateFolder(dir)) << std::oct << mode;
    }
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(platform::isPrivateFolder(dir));
}

// A parent others may write to could have its entries swapped, unless it is sticky (as
// /tmp is, which every temporary folder here lies in).
TEST(FolderTrust, AParentOthersMayWriteCountsOnlyWhenSticky) {
    TempFolder folder;
    const std::string parent = folder.join({"shared"});
    const std::string dir = folder.join({"shared", "dev"});
    fs::create_directories(dir);
    chmod(parent.c_str(), 0777);
    EXPECT_FALSE(platform::isPrivateFolder(dir));
    chmod(parent.c_str(), 0775);
    EXPECT_FALSE(platform::isPrivateFolder(dir));
    chmod(parent.c_str(), 01777);
    EXPECT_TRUE(platform::isPrivateFolder(dir));
    chmod(parent.c_str(), 0755);
}

TEST(FolderTrust, ALinkOnThePathIsNot) {
    TempFolder folder;
    const std::string real = folder.join({"real", "dev"});
    fs::create_directories(real);
    fs::create_directory_symlink(real, folder.join({"link"}));
    fs::create_directory_symlink(folder.join({"real"}), folder.join({"parentlink"}));
    ASSERT_TRUE(platform::isPrivateFolder(real));
    EXPECT_FALSE(platform::isPrivateFolder(folder.join({"link"})));
    EXPECT_FALSE(platform::isPrivateFolder(folder.join({"parentlink", "dev"})));
}

TEST(FolderTrust, AFolderOfAnotherUserIsNot) {
    const SecondUser other;
    if (!other.available()) GTEST_SKIP() << other.whyNot();
    TempFolder folder;
    const std::string dir = folder.join({"theirs"});
    const std::string below = folder.join({"theirs", "mine"});
    fs::create_directories(below);
    chmod(dir.c_str(), 0755);
    ASSERT_EQ(chown(dir.c_str(), other.uid(), other.gid()), 0);
    EXPECT_FALSE(platform::isPrivateFolder(dir));
    EXPECT_FALSE(platform::isPrivateFolder(below));  // its owner can rename or replace it
}

#endif

}  // namespace
}  // namespace korven::feedbacktest
