// (Linux) On a fresh account the per-user base folder ($XDG_CONFIG_HOME, else ~/.config)
// may not exist yet: the fault log and the vault create it, private to the user, as the
// XDG rules ask, instead of silently writing nothing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

class MissingConfigFolder : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(faultPlugin().loaded());
        const char* home = getenv("HOME");
        savedHome = home ? home : "";
        if (GetParam()) {  // through HOME: ~/.config is missing
            std::filesystem::create_directories(folder.path() + "/home");
            setenv("HOME", (folder.path() + "/home").c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            base = folder.path() + "/home/.config";
        } else {  // through XDG_CONFIG_HOME, two levels missing
            base = folder.path() + "/fresh/config";
            setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        }
        effect = faultPlugin().create();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        disarmAll();
        if (effect) testhost::dispatch(effect, vst::effClose);
        setenv("HOME", savedHome.c_str(), 1);
    }
    TempUserFolder folder;
    std::string savedHome;
    std::string base;
    vst::AEffect* effect = nullptr;
};

TEST_P(MissingConfigFolder, IsCreatedWithModeSevenHundredForTheLogAndTheVault) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the fault reaches the shield through a signal handler left by a jump, which TSan cannot follow";
#endif
    arm(FaultSite::GetParameter, FaultKind::AccessViolation);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.0f);
    struct stat info {};
    ASSERT_EQ(stat(base.c_str(), &info), 0) << base;
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(readLog(base + "/KorvenAudio/CrashReports/host_shield_log.txt").size(), 1u);

    std::filesystem::remove_all(base);
    effect->setParameter(effect, 0, 0.625f);
    command(effect, shield::kFaultTestSaveSession);
    EXPECT_EQ(command(effect, shield::kFaultTestVaultAvailable), 1);
    ASSERT_EQ(stat(base.c_str(), &info), 0) << base;
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_NE(readBytes(base + "/KorvenAudio/CrashVault/KorvenTransientShaper_session.chnk").find("KORVENTSI_V1:"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ThroughEitherVariable, MissingConfigFolder, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "HomeConfig" : "XdgConfigHome";
                         });

}  // namespace
}  // namespace korven::shieldtest
