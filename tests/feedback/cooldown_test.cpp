// The twelve-hour gate over real files in a temporary application-data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "feedback/cooldown.h"
#include "platform/app_data_folder.h"
#include "temp_folder.h"

namespace korven::feedback {
namespace {

using feedbacktest::diskLineEnd;
using feedbacktest::readBytes;
using feedbacktest::TempFolder;
using feedbacktest::writeBytes;

constexpr int64_t kNow = 1'800'000'000;

std::string stamp(int64_t t) { return std::to_string(t) + diskLineEnd(); }

TEST(FeedbackCooldown, EdgeCasesOfTheStampFile) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // file content before; none = no file
        bool permitted;
        int64_t remaining;
    };
    const Case cases[] = {
        {"no file", std::nullopt, true, 0},
        {"60 s after a stamp", stamp(kNow - 60), false, 43200 - 60},
        {"exactly 43200 s after", stamp(kNow - 43200), true, 0},
        {"43199 s after", stamp(kNow - 43199), false, 1},
        {"stamped this second", stamp(kNow), false, 43200},
        {"a stamp in the future", stamp(kNow + 5), true, 0},
        {"zero", "0\n", true, 0},
        {"a negative number", "-1700000000\n", true, 0},
        {"text", "yesterday\n", true, 0},
        {"empty file", "", true, 0},
        {"stamp without line end", std::to_string(kNow - 10), false, 43190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder appData;
        const std::string path = cooldownFilePath(appData.path());
        ASSERT_EQ(path, appData.join({"KorvenAudio", "feedback_cooldown.dat"}));
        if (c.stored) {
            std::filesystem::create_directories(appData.join({"KorvenAudio"}));
            writeBytes(path, *c.stored);
        }
        int64_t remaining = -7;
        EXPECT_EQ(checkFeedbackCooldownAt(appData.path(), kNow, remaining), c.permitted);
        EXPECT_EQ(remaining, c.remaining);
        // A permitted check stamps now (text mode); a refused one leaves the file alone.
        EXPECT_EQ(readBytes(path), c.permitted ? stamp(kNow) : *c.stored);
    }
}

TEST(FeedbackCooldown, FirstCheckStampsAndTheNextIsRefusedUntilTwelveHoursPass) {
    TempFolder appData;
    int64_t remaining = 0;
    EXPECT_TRUE(checkFeedbackCooldownAt(appData.path(), kNow, remaining));
    EXPECT_FALSE(checkFeedbackCooldownAt(appData.path(), kNow + 60, remaining));
    EXPECT_EQ(remaining, 43200 - 60);
    EXPECT_FALSE(checkFeedbackCooldownAt(appData.path(), kNow + 43199, remaining));
    EXPECT_EQ(remaining, 1);
    EXPECT_TRUE(checkFeedbackCooldownAt(appData.path(), kNow + 43200, remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(readBytes(cooldownFilePath(appData.path())), stamp(kNow + 43200));
}

TEST(FeedbackCooldown, UnwritableStampLetsEveryCheckPass) {
    // A folder where the file belongs: it can be neither read as a number nor written
    // (also for a test run with every access right).
    TempFolder appData;
    const std::string path = cooldownFilePath(appData.path());
    std::filesystem::create_directories(path);
    int64_t remaining = 5;
    EXPECT_TRUE(checkFeedbackCooldownAt(appData.path(), kNow, remaining));
    EXPECT_TRUE(checkFeedbackCooldownAt(appData.path(), kNow + 1, remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(FeedbackCooldown, UnknownFolderPermitsAndTouchesNothing) {
    int64_t remaining = 9;
    EXPECT_TRUE(checkFeedbackCooldownAt("", kNow, remaining));
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(cooldownFilePath(""), "");
}

TEST(FeedbackCooldown, SystemClockAndTheShellFolder) {
    // Linux: the temporary folder is the shell's folder meanwhile. Windows: the shell's
    // folder cannot be redirected by a test, so the prefix's own is used and left as found.
    TempFolder userFolder(/*asUserFolder=*/true);
    const std::string appData = platform::shellAppDataFolder();
    ASSERT_FALSE(appData.empty());
    const std::string path = cooldownFilePath(appData);
    const bool hadFile = feedbacktest::fileExists(path);
    const std::string saved = readBytes(path);
    std::filesystem::remove(path);

    const int64_t before = secondsSinceEpoch();
    int64_t remaining = -1;
    EXPECT_TRUE(checkFeedbackCooldown(remaining));
    EXPECT_EQ(remaining, 0);
    const int64_t after = secondsSinceEpoch();
    const int64_t stamped = std::stoll(readBytes(path));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);
    EXPECT_FALSE(checkFeedbackCooldown(remaining));
    EXPECT_LE(remaining, 43200);
    EXPECT_GE(remaining, 43200 - (secondsSinceEpoch() - before) - 1);

    if (hadFile) {
        writeBytes(path, saved);
    } else {
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace korven::feedback

#if !defined(_WIN32)
namespace korven::feedback {
namespace {

// The stamp is the user's own file: a link planted in its place is not written through.
TEST(FeedbackCooldown, ALinkPlantedAsTheStampFileIsNotWrittenThrough) {
    TempFolder appData;
    TempFolder victim;
    const std::string precious = victim.join({"precious"});
    const std::string notYet = victim.join({"not_there_yet"});
    writeBytes(precious, "keep me\n");
    std::filesystem::create_directories(appData.join({"KorvenAudio"}));
    const std::string path = cooldownFilePath(appData.path());

    std::filesystem::create_symlink(precious, path);
    stampFeedbackCooldownAt(appData.path(), kNow);
    EXPECT_EQ(readBytes(precious), "keep me\n");

    std::filesystem::remove(path);
    std::filesystem::create_symlink(notYet, path);
    stampFeedbackCooldownAt(appData.path(), kNow);
    EXPECT_FALSE(feedbacktest::fileExists(notYet));

    std::filesystem::remove(path);
    stampFeedbackCooldownAt(appData.path(), kNow);
    EXPECT_EQ(readBytes(path), stamp(kNow));
}

}  // namespace
}  // namespace korven::feedback
#endif
