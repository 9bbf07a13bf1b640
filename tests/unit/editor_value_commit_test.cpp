// Typed text committed to a parameter: what Enter stores, in any process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "common/parameter_ids.h"
#include "editor/value_entry.h"
#include "editor_fakes.h"
#include "model/parameters.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"

namespace korven::editor {
namespace {

class ValueCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testhost::hostCalls().clear();
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
        inst = &fx->instance;
    }
    // Types the keys one by one on `target` and presses Enter; returns Enter's answer.
    bool typeAndCommit(int target, const std::string& keys) {
        ValueEntry& entry = inst->editor.valueEntry;
        // The target comes first, since the keys that follow carry no parameter of their own.
        aimValueEntry(entry, target);
        uint64_t now = 1000;
        for (char c : keys) valueEntryChar(entry, c, ++now);
        // Enter goes through the same key handler, and its result decides what commitValueEntry
        // does.
        return commitValueEntry(*inst, nullptr, valueEntryChar(entry, '\r', ++now));
    }
    float param(int index) const { return inst->param(index); }

    editortest::TemporaryUserFolder userFolder;
    std::unique_ptr<vst2::Vst2Effect> fx;
    PluginInstance* inst = nullptr;
};

TEST_F(ValueCommitTest, TypedTextInTheKnobsUnits) {
    struct Case { int target; const char* keys; float stored; };
    // Text is in display units and is mapped onto 0 to 1: -6.5 on a range of -18 to 18 gives (-6.5
    // + 18) / 36 = 11.5 / 36. Out of range input is clamped, so 99 stores 1 and a period of 3,
    // below the minimum of 5, stores 0.
    const Case cases[] = {
        {kOutGain, "-.5", 17.5f / 36.0f},  {kOutGain, "-6.5", 11.5f / 36.0f}, {kOutGain, "99", 1.0f},
        {kPeriod, "40", 35.0f / 115.0f},   {kPeriod, "3", 0.0f},              {kWidth, "150", 0.75f},
        {kDryWet, "12", 0.12f},            {kTrans, "-100", 0.0f},            {kSens, "0.", 0.0f},
        {kDrive, "+50", 0.5f},             {kSustain, "25", 0.625f},
    };
    for (const Case& c : cases) {
        // Log and vault are reset for each case, so one call and a new file must come from this
        // commit.
        testhost::hostCalls().clear();
        userFolder.removeVault();
        EXPECT_TRUE(typeAndCommit(c.target, c.keys)) << c.keys;
        EXPECT_FLOAT_EQ(param(c.target), c.stored) << paramName(c.target) << " " << c.keys;
        const auto told = testhost::automations();
        ASSERT_EQ(told.size(), 1u) << c.keys;
        EXPECT_EQ(told[0].index, c.target);
        EXPECT_EQ(told[0].opt, param(c.target));
        EXPECT_TRUE(userFolder.vaultExists()) << c.keys;
        EXPECT_TRUE(inst->editor.valueEntry.text.empty());
        // Only the text is cleared; the parameter stays the target.
        EXPECT_EQ(inst->editor.valueEntry.target, c.target);
    }
}

TEST_F(ValueCommitTest, EnterWithNothingTypedIsNotUsed) {
    EXPECT_FALSE(typeAndCommit(kOutGain, ""));
    EXPECT_TRUE(testhost::hostCalls().empty());
    EXPECT_FALSE(userFolder.vaultExists());
}

TEST_F(ValueCommitTest, ALoneSignCommitsNothing) {
    // Enter counts as used here, unlike with empty text, and the sign is discarded.
    EXPECT_TRUE(typeAndCommit(kOutGain, "-"));
    EXPECT_EQ(param(kOutGain), kParamDefaults[kOutGain]);
    EXPECT_TRUE(testhost::hostCalls().empty());
    EXPECT_FALSE(userFolder.vaultExists());
    EXPECT_TRUE(inst->editor.valueEntry.text.empty());
}

TEST_F(ValueCommitTest, ParsingIgnoresTheProcessLocale) {
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* names[] = {"de_DE.utf8", "de_DE.UTF-8", "de_DE", "German_Germany.1252", "de-DE"};
    bool commaLocale = false;
    for (const char* name : names) {
        // Locale names differ between systems, and an accepted name is no proof of a decimal
        // comma, so the separator itself is checked.
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        // A name without a comma may have been accepted in the loop, so the old locale is restored
        // even when skipping.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma here";
    }
    // A parser that followed the locale would stop at the point, read -6 and store 12 / 36.
    const bool used = typeAndCommit(kOutGain, "-6.5");
    const float stored = param(kOutGain);
    // The locale is process-wide, so it is put back before anything is checked or printed.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_TRUE(used);
    EXPECT_FLOAT_EQ(stored, 11.5f / 36.0f);
}

}  // namespace
}  // namespace korven::editor
