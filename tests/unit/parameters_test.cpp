/*
 * Checks how parameters are named, shown, stored and typed in, against tables of literal values. A
 * stored value lies in 0 to 1, and paramDisplay turns it into a number in real units or the name
 * of a choice. Stores go through setParameter, which stays silent, or through
 * setParameterAutomated and applyTypedValue, which also tell the host; commitValueEntry feeds the
 * editor's text into the typed path. Host calls pile up in a list read through automations(), so a
 * test empties it with hostCalls().clear() before it counts again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "instance_fixture.h"
#include "model/parameters.h"

namespace korven::testing {
namespace {

using ParametersTest = InstanceTest;

// The texts stand in index order, so a parameter that moves fails at its new place. Period shows
// the mapping: its default 0.3043 gives 5 + 0.3043 * 115 = 39.99, displayed as "40.0".
TEST_F(ParametersTest, DefaultsDisplayInIndexOrder) {
    const char* expected[kNumParams] = {"+0.0", "Med",  "40.0",   "Main", "+0.0", "Unlink", "Punc2x", "+0.0", "Wide",
                                        "On",   "100%", "Active", "Full", "0%",   "Tape",   "50%",    "100%"};
    for (int i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(param(i), kParamDefaults[i]) << i;
        EXPECT_EQ(paramDisplay(i, param(i)), expected[i]) << paramName(i);
    }
}

TEST(ParameterTexts, NamesLabelsAndFallbacks) {
    const char* names[kNumParams] = {"Trans", "Speed",   "Period", "Mode",   "OutGain", "AutoLnk", "Punch", "Sustain", "Focus",
                                     "SoftClp", "Dry/Wet", "Bypass", "Listen", "Drive",   "Char",    "Sens",  "Width"};
    // Dry/Wet, Drive, Sens and Width show their "%" in the display text already; a label
    // too would read "100% %" in a host's generic view.
    const char* labels[kNumParams] = {"%", "", "ms", "", "dB", "", "", "%", "", "", "", "", "", "", "", "", ""};
    for (int i = 0; i < kNumParams; ++i) {
        EXPECT_STREQ(paramName(i), names[i]);
        EXPECT_STREQ(paramLabel(i), labels[i]);
    }
    // The tables hold 17 entries, so 17 is the first index past the end. Such an index must get
    // the fixed texts and not a read beyond the table.
    for (int outside : {-1, 17, 99}) {
        EXPECT_STREQ(paramName(outside), "Unknown");
        EXPECT_STREQ(paramLabel(outside), "");
        EXPECT_EQ(paramDisplay(outside, 0.5f), "0.0");
    }
}

// Speed is tested on both sides of a choice boundary: 1/3 * 2.99 = 0.997 is still choice 0,
// "Fast", while 1/2.99 reaches choice 1, "Med". Dry/Wet at 0.125 is 12.5 percent and shows "12%",
// so this half is not rounded up.
TEST(ParameterTexts, DisplayTable) {
    struct Case { int index; float value; const char* text; };
    const Case cases[] = {
        {kTrans, 0.25f, "-50.0"},      {kOutGain, 1.0f, "+18.0"},     {kOutGain, 0.0f, "-18.0"},
        {kWidth, 1.0f, "200%"},        {kPeriod, 1.0f, "120.0"},      {kPeriod, 0.0f, "5.0"},
        {kFocus, 0.5f, "LowPnc"},      {kFocus, 2.0f / 3.99f, "SnrMid"}, {kFocus, 1.0f, "HiCrs"},
        {kSpeed, 1.0f / 3.0f, "Fast"}, {kSpeed, 1.0f / 2.99f, "Med"}, {kSpeed, 1.0f, "Slow"},
        {kMode, 0.5f, "Center"},       {kMode, 1.0f, "Stereo"},       {kPunch, 1.0f, "Brut4x"},
        {kPunch, 0.0f, "Prec1x"},      {kListen, 0.5f, "Trans"},      {kListen, 1.0f, "Sust"},
        {kChar, 0.0f, "Clean"},        {kChar, 0.66f, "Tube"},        {kChar, 1.0f, "Clip"},
        {kAutoLink, 0.5f, "Linked"},   {kSoftClip, 0.49f, "Off"},     {kBypass, 0.5f, "Bypass"},
        {kDryWet, 0.125f, "12%"},      {kSens, 1.0f, "100%"},         {kSustain, 1.0f, "+100.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(paramDisplay(c.index, c.value), c.text) << paramName(c.index) << " " << c.value;
}

// Scaling alone would turn 5.0 into 5.0 * 2.99 = 14.95, an index far past Speed's three texts, so
// the index has to be held to the first or last entry.
TEST(ParameterTexts, ChoiceTextsOfValuesOutsideTheRangeStayInTheirTables) {
    EXPECT_EQ(paramDisplay(kSpeed, 5.0f), "Slow");
    EXPECT_EQ(paramDisplay(kFocus, 5.0f), "HiCrs");
    EXPECT_EQ(paramDisplay(kChar, -3.0f), "Clean");
    EXPECT_EQ(paramDisplay(kListen, -1.0f), "Full");
}

TEST(ParameterTexts, DisplayIsCutToSevenCharacters) {
    // "-100.0" fits; a value the host could never store shows how longer texts are cut.
    EXPECT_EQ(paramDisplay(kTrans, 0.0f), "-100.0");
    EXPECT_EQ(paramDisplay(kWidth, 100.0f), "20000%");
    // The mapping gives -100 + 100 * 200 = 19900, and "+19900.0" has eight characters, one more
    // than fits.
    EXPECT_EQ(paramDisplay(kTrans, 100.0f).size(), 7u);
}

// NaN stores 1 on this path, whereas a typed NaN stores 0, so the two rules can't be merged
// without changing one of them.
TEST_F(ParametersTest, PlainStoreClamps) {
    struct Case { float in; float stored; };
    const Case cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        setParameter(*inst, kTrans, c.in);
        EXPECT_EQ(param(kTrans), c.stored) << c.in;
    }
    // Both indices lie just outside the range. kTrans still holds the 0 that minus infinity left
    // as the last case, so a stray write of 0.5 to it would show.
    setParameter(*inst, 17, 0.5f);
    setParameter(*inst, -1, 0.5f);
    EXPECT_EQ(param(kTrans), 0.0f);
    EXPECT_TRUE(automations().empty()) << "the plain store never tells the host";
}

TEST_F(ParametersTest, AutomatedStoreTellsTheHostTheClampedValue) {
    setParameterAutomated(*inst, kDrive, 1.5f);
    setParameterAutomated(*inst, kSens, 0.3f);
    ASSERT_EQ(automations().size(), 2u);
    EXPECT_EQ(automations()[0].index, kDrive);
    EXPECT_EQ(automations()[0].opt, 1.0f);
    EXPECT_EQ(automations()[1].index, kSens);
    EXPECT_EQ(automations()[1].opt, 0.3f);
    EXPECT_EQ(param(kDrive), 1.0f);

    hostCalls().clear();
    // A NaN in the host's automation would not match the plugin's state, so the limit has to be
    // applied before the host is told.
    setParameterAutomated(*inst, kDrive, std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(automations().size(), 1u);
    EXPECT_EQ(automations()[0].opt, 1.0f) << "the host hears the value that was stored";
    EXPECT_EQ(param(kDrive), 1.0f);

    PluginInstance silent(nullptr);  // no host callback: stores, tells nobody, does not crash
    setParameterAutomated(silent, kDrive, 0.5f);
    EXPECT_EQ(silent.param(kDrive), 0.5f);
}

// Typed numbers run backwards through the display mapping and are then limited to 0 to 1. OutGain
// -5 gives (-5 + 18) / 36 = 13/36, Period 62.5 gives (62.5 - 5) / 115 = 0.5, and Period 121 lies
// past the top and stores 1.
TEST_F(ParametersTest, TypedValuesInRealUnits) {
    struct Case { int index; float typed; float stored; };
    const Case cases[] = {
        {kPeriod, 3.0f, 0.0f},       {kPeriod, 121.0f, 1.0f},     {kPeriod, 62.5f, 0.5f},
        {kOutGain, -30.0f, 0.0f},    {kOutGain, 19.0f, 1.0f},     {kOutGain, -5.0f, 13.0f / 36.0f},
        {kWidth, 150.0f, 0.75f},     {kWidth, -1.0f, 0.0f},       {kWidth, 201.0f, 1.0f},
        {kTrans, -100.0f, 0.0f},     {kTrans, -500.0f, 0.0f},     {kSustain, 50.0f, 0.75f},
        {kTrans, 101.0f, 1.0f},      {kDryWet, 12.0f, 0.12f},     {kDrive, 100.0f, 1.0f},
        {kSens, -3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        hostCalls().clear();
        EXPECT_TRUE(applyTypedValue(*inst, c.index, c.typed));
        EXPECT_FLOAT_EQ(param(c.index), c.stored) << paramName(c.index) << " " << c.typed;
        ASSERT_EQ(automations().size(), 1u);
        EXPECT_EQ(automations()[0].opt, param(c.index));
    }
    hostCalls().clear();
    // Choices and switches take no typed numbers, nor do indices outside the table. A refusal must
    // leave both the value and the host untouched.
    for (int refused : std::initializer_list<int>{kSpeed, kMode, kAutoLink, kPunch, kFocus, kSoftClip, kBypass, kListen, kChar, -1, 17}) {
        EXPECT_FALSE(applyTypedValue(*inst, refused, 1.0f)) << refused;
    }
    EXPECT_TRUE(automations().empty());
    EXPECT_EQ(param(kSpeed), kParamDefaults[kSpeed]);
}

// A commit returns true and clears the entry even when the text holds no number; the parameter
// then keeps its value. "5." reads as 5, the bottom of Period, and stores 0, while "1e999"
// overflows and changes nothing.
TEST_F(ParametersTest, CommitValueEntry) {
    struct Case { const char* text; int target; float expected; };
    const Case cases[] = {
        {"12", kDryWet, 0.12f},           {"-5", kOutGain, 13.0f / 36.0f}, {"-", kOutGain, kParamDefaults[kOutGain]},
        {"+", kTrans, kParamDefaults[kTrans]}, {".", kTrans, kParamDefaults[kTrans]}, {"5.", kPeriod, 0.0f},
        {"1e999", kWidth, kParamDefaults[kWidth]},
    };
    for (const Case& c : cases) {
        // Each case has to start from the defaults: "-" on kOutGain would otherwise find the 13/36
        // that "-5" stored.
        SetUp();
        inst->editor.valueEntry.target = c.target;
        inst->editor.valueEntry.text = c.text;
        // The tick starts away from zero so that its reset can be seen.
        inst->editor.valueEntry.lastKeyTick = 1234;
        EXPECT_TRUE(commitValueEntry(*inst, nullptr, editor::kKeyCommit)) << c.text;
        EXPECT_FLOAT_EQ(param(c.target), c.expected) << c.text;
        EXPECT_TRUE(inst->editor.valueEntry.text.empty());
        EXPECT_EQ(inst->editor.valueEntry.lastKeyTick, 0u);
        EXPECT_EQ(inst->editor.valueEntry.target, c.target) << "the target stays";
    }
}

// The result is false just for kKeyNotUsed; an edited or cancelled entry counts as handled but
// stores nothing.
TEST_F(ParametersTest, CommitResultsOtherThanCommitLeaveTheText) {
    inst->editor.valueEntry.target = kDryWet;
    inst->editor.valueEntry.text = "50";
    EXPECT_FALSE(commitValueEntry(*inst, nullptr, editor::kKeyNotUsed));
    EXPECT_TRUE(commitValueEntry(*inst, nullptr, editor::kKeyEdited));
    EXPECT_TRUE(commitValueEntry(*inst, nullptr, editor::kKeyCancelled));
    EXPECT_EQ(inst->editor.valueEntry.text, "50");
    EXPECT_EQ(param(kDryWet), kParamDefaults[kDryWet]);
}

// With three choices the first boundary is 1/2.99, not 1/3, and nextafter tests the closest float
// below it. A factor slightly under the count puts 1.0 on the last choice: 1.0 * 2.99 truncates to
// 2 and 1.0 * 3.99 to 3.
TEST_F(ParametersTest, ChoiceRuleBoundaries) {
    EXPECT_EQ(choice3(std::nextafter(1.0f / 2.99f, 0.0f)), 0);
    EXPECT_EQ(choice3(1.0f / 2.99f), 1);
    EXPECT_EQ(choice3(0.5f), 1);
    EXPECT_EQ(choice3(1.0f), 2);
    EXPECT_EQ(choice4(0.5f), 1);
    EXPECT_EQ(choice4(0.66f), 2);
    EXPECT_EQ(choice4(0.33f), 1);
    EXPECT_EQ(choice4(1.0f), 3);
    EXPECT_FALSE(switchOn(std::nextafter(0.5f, 0.0f)));
    EXPECT_TRUE(switchOn(0.5f));
}

}  // namespace
}  // namespace korven::testing
