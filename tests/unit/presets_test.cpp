/*
 * Checks the factory bank and what choosing a program does to an instance. Each program holds a
 * name and one value per parameter, and setProgram copies those values into the live parameters
 * and moves currentProgram. A new instance reports program 0 but holds kParamDefaults, so the
 * number alone doesn't tell which values are live.
 */
#include <gtest/gtest.h>

#include "instance_fixture.h"
#include "model/parameters.h"
#include "model/presets.h"

namespace korven::testing {
namespace {

using PresetsTest = InstanceTest;

TEST_F(PresetsTest, BankHoldsTheThirtyFactoryPrograms) {
    ASSERT_EQ(inst->programCount(), 30);
    EXPECT_EQ(fx->effect.numPrograms, 30);
    EXPECT_EQ(inst->presets[0].name, "Default Neutral");
    EXPECT_EQ(inst->presets[8].name, "Brutal Drum Smack");
    EXPECT_EQ(inst->presets[29].name, "Master Micro-Punch");
    for (const Preset& p : inst->presets) {
        EXPECT_NE(p.name, "User Preset");
        EXPECT_EQ(p.values[kBypass], 0.0f) << p.name;
        EXPECT_EQ(p.values[kListen], 0.0f) << p.name;
        for (float v : p.values) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
    }
    // Spot checks of the columns around the two left-out ones.
    const Preset& kick = inst->presets[1];
    EXPECT_EQ(kick.values[kSoftClip], 1.0f);
    EXPECT_EQ(kick.values[kDryWet], 1.0f);
    EXPECT_EQ(kick.values[kDrive], 0.25f);
    EXPECT_EQ(kick.values[kChar], 0.33f);
    EXPECT_EQ(kick.values[kSens], 0.6f);
    EXPECT_EQ(kick.values[kWidth], 0.3f);
    // This value differs from the Dry/Wet default of 1, so it shows that the column is really
    // read.
    EXPECT_EQ(inst->presets[22].values[kDryWet], 0.75f);
}

// Program 0 is already current here, yet choosing it must still load its values: Period goes from
// 0.3043 to 0.304. A shortcut for an unchanged program number would break this.
TEST_F(PresetsTest, ConstructionDefaultsDifferFromProgramZeroUntilChosen) {
    EXPECT_EQ(inst->currentProgram, 0);
    EXPECT_EQ(param(kPeriod), 0.3043f);
    EXPECT_EQ(param(kChar), 0.33f);
    setProgram(*inst, 0);
    EXPECT_EQ(param(kPeriod), 0.304f);
    EXPECT_EQ(param(kChar), 0.0f);
}

TEST_F(PresetsTest, SetProgramStoresValuesAndIgnoresOutOfRange) {
    // Bypass is switched on first, so that the 0 stored by the program shows as a change.
    setParameter(*inst, kBypass, 1.0f);
    setProgram(*inst, 8);
    EXPECT_EQ(inst->currentProgram, 8);
    EXPECT_EQ(paramDisplay(kPunch, param(kPunch)), "Brut4x");
    EXPECT_EQ(paramDisplay(kChar, param(kChar)), "Clip");
    EXPECT_EQ(paramDisplay(kSpeed, param(kSpeed)), "Fast");
    EXPECT_EQ(param(kBypass), 0.0f) << "choosing a program turns Bypass off";
    EXPECT_TRUE(automations().empty()) << "the host asked for the change";

    // 30 is the first number past the bank. A refused number keeps program 8 and its values, of
    // which 0.9 for kTrans is one.
    for (int outside : {-1, 30, 1000}) {
        setProgram(*inst, outside);
        EXPECT_EQ(inst->currentProgram, 8);
        EXPECT_EQ(param(kTrans), 0.9f);
    }
}

}  // namespace
}  // namespace korven::testing
