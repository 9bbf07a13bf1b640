// The crash vault through the loaded build: probe, recover, sharing between instances and
// processes, and a save cut short.
#include <gtest/gtest.h>

#include "shield_support.h"

namespace korven::shieldtest {
namespace {

// The user folder is a member, so it is in place before a test opens its first record and goes
// away only after TearDown has closed them all. Every test therefore starts without a vault file.
class Vault : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(faultPlugin().loaded()); }
    void TearDown() override {
        // Disarming comes first, so no fault is still armed while the records are closed.
        disarmAll();
        for (vst::AEffect* e : effects) testhost::dispatch(e, vst::effClose);
    }
    // TearDown closes what is opened here, so tests must not close these records themselves.
    vst::AEffect* open() {
        vst::AEffect* e = faultPlugin().create();
        effects.push_back(e);
        return e;
    }
    static bool available(vst::AEffect* e) { return command(e, shield::kFaultTestVaultAvailable) == 1; }
    static void recover(vst::AEffect* e) { command(e, shield::kFaultTestRecoverSession); }
    static void save(vst::AEffect* e) { command(e, shield::kFaultTestSaveSession); }
    static int program(vst::AEffect* e) { return static_cast<int>(testhost::dispatch(e, vst::effGetProgram)); }

    TempUserFolder folder;
    std::vector<vst::AEffect*> effects;
};

TEST_F(Vault, NoFileMeansNotAvailableAndRecoverChangesNothing) {
    vst::AEffect* e = open();
    EXPECT_FALSE(available(e));
    e->setParameter(e, 0, 0.2f);
    recover(e);
    EXPECT_EQ(e->getParameter(e, 0), 0.2f);
}

TEST_F(Vault, ProbeNeedsMoreThanSixteenBytesButRecoverReadsAnyPrefixedText) {
    struct Case {
        const char* text;
        bool available;
    };
    // The first text is exactly 16 bytes and the second, with its comma, 17. Both carry one value,
    // 0, for parameter 0; parameter 1 is not in the text and is expected at 0.5.
    for (const Case c : {Case{"KORVENTSI_V1:0:0", false}, Case{"KORVENTSI_V1:0:0,", true}}) {
        writeBytes(folder.vaultPath(), c.text);
        // A new record for each text, so nothing recovered from the first can pass for the second.
        vst::AEffect* e = open();
        EXPECT_EQ(available(e), c.available) << c.text;
        recover(e);
        EXPECT_EQ(e->getParameter(e, 0), 0.0f) << c.text;
        EXPECT_EQ(e->getParameter(e, 1), 0.5f) << c.text;
    }
}

TEST_F(Vault, RecoverIgnoresTextWithoutThePrefix) {
    // Long enough for the probe, but V2 is not the prefix. Had it been read, parameter 0 would be
    // 0.1 and the program 3.
    writeBytes(folder.vaultPath(), "KORVENTSI_V2:3:0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,0.1,");
    vst::AEffect* e = open();
    EXPECT_TRUE(available(e));  // the probe looks at the size only
    recover(e);
    EXPECT_EQ(e->getParameter(e, 0), 0.5f);
    EXPECT_EQ(program(e), 0);
}

TEST_F(Vault, ASecondInstanceRecoversTheFirstOnesEdit) {
    vst::AEffect* first = open();
    testhost::dispatch(first, vst::effSetProgram, 0, 5);
    first->setParameter(first, 0, 0.8125f);
    // An edit alone writes nothing; the file appears only with the save below.
    EXPECT_FALSE(available(first));
    save(first);
    EXPECT_TRUE(available(first));

    vst::AEffect* second = open();
    EXPECT_TRUE(available(second));
    recover(second);
    EXPECT_EQ(second->getParameter(second, 0), 0.8125f);
    EXPECT_EQ(program(second), 5);
}

TEST_F(Vault, AnInstanceInAnotherProcessRecoversTheEdit) {
    // Exit code 0 also means that the helper's own probe found the saved file.
    ASSERT_EQ(runHelper(folder.path(), {"edit", "3", "0.125"}), 0);
    vst::AEffect* e = open();
    EXPECT_TRUE(available(e));
    recover(e);
    EXPECT_EQ(e->getParameter(e, 0), 0.125f);
    EXPECT_EQ(program(e), 3);
}

TEST_F(Vault, HostChangesDoNotRewriteTheFile) {
    vst::AEffect* e = open();
    e->setParameter(e, 0, 0.375f);
    save(e);
    const std::string saved = readBytes(folder.vaultPath());
    // Both changes come after the save, and the file must still hold the same bytes.
    e->setParameter(e, 0, 0.9f);
    testhost::dispatch(e, vst::effSetProgram, 0, 2);
    EXPECT_EQ(readBytes(folder.vaultPath()), saved);
}

TEST_F(Vault, ASaveCutShortLeavesTheOldFileWhole) {
    vst::AEffect* e = open();
    e->setParameter(e, 0, 0.375f);
    save(e);
    const std::string saved = readBytes(folder.vaultPath());
    // readBytes gives an empty string for a missing file, so without this check the comparison
    // below could pass with no file at all.
    ASSERT_GT(saved.size(), 16u);

    // An exit code of 13 would mean that the armed exit did not happen and the save returned.
    EXPECT_EQ(runHelper(folder.path(), {"crash-save", "0.9"}), 3);  // died between write and rename
    EXPECT_EQ(readBytes(folder.vaultPath()), saved);
    // The dead save left its new file behind, next to the intact one.
    EXPECT_EQ(filesIn(folder.path() + "/KorvenAudio/CrashVault").size(), 2u);
    // The recovered value must be the 0.375 saved here, not the helper's 0.9. Opening and
    // recovering must also bring the folder from two files back to one, with no separate call to
    // available.
    vst::AEffect* later = open();
    recover(later);
    EXPECT_EQ(later->getParameter(later, 0), 0.375f);
    // The next probe clears away what the dead writer left.
    EXPECT_EQ(filesIn(folder.path() + "/KorvenAudio/CrashVault"),
              std::vector<std::string>{"KorvenTransientShaper_session.chnk"});
}

}  // namespace
}  // namespace korven::shieldtest
