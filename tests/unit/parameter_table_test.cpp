#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/parameter_table.h"
#include "editor/layout.h"
#include "instance_fixture.h"
#include "model/parameters.h"
#include "model/presets.h"

namespace korven::testing {
namespace {

using ParameterTableTest = InstanceTest;

// Typing a continuous value's real number back stores the value it came from: the
// mapping and the typed-entry rule of every row are each other's inverse.
TEST_F(ParameterTableTest, TypedRealValuesStoreTheValueTheyReadAs) {
    for (int index = 0; index < kNumParams; ++index) {
        if (!takesTypedValue(index)) {
            EXPECT_FALSE(applyTypedValue(*inst, index, 0.0f)) << paramName(index);
            continue;
        }
        for (float v : {0.0f, 0.1f, 0.3043f, 0.5f, 0.75f, 1.0f}) {
            ASSERT_TRUE(applyTypedValue(*inst, index, realValue(index, v))) << paramName(index);
            EXPECT_NEAR(param(index), v, 1e-6f) << paramName(index) << " " << v;
        }
    }
}

// A number that is no number stores the bottom of the range, and the host hears that
// value, not a non-number, whichever parameter it is typed into.
TEST_F(ParameterTableTest, ANonNumberTypedStoresTheBottomOfTheRange) {
    for (int index = 0; index < kNumParams; ++index) {
        if (!takesTypedValue(index)) continue;
        setParameter(*inst, index, 0.5f);
        hostCalls().clear();
        ASSERT_TRUE(applyTypedValue(*inst, index, std::numeric_limits<float>::quiet_NaN()));
        EXPECT_EQ(param(index), 0.0f) << paramName(index);
        ASSERT_EQ(automations().size(), 1u) << paramName(index);
        EXPECT_EQ(automations()[0].opt, 0.0f) << paramName(index);
    }
}

// The value a segment button or a toggle writes reads as its own choice, to the host and
// to the engine's choice rule.
TEST(ParameterTable, SelectorValuesReadAsTheirChoices) {
    for (int index = 0; index < kNumParams; ++index) {
        const ParamRow& row = kParamTable[index];
        if (row.kind == ParamKind::kContinuous) continue;
        for (int i = 0; i < row.choiceCount; ++i) {
            const float value = choiceValue(row.choiceCount, i);
            EXPECT_EQ(choiceOf(row, value), i) << row.name << " " << i;
            EXPECT_EQ(paramDisplay(index, value), row.choiceTexts[i]) << row.name << " " << i;
        }
    }
}

// No two controls of the editor share a pixel, so every click has one owner.
TEST(ParameterTable, EditorControlsDoNotOverlap) {
    struct Placed { editor::Rect r; std::string what; };
    std::vector<Placed> placed;
    for (int k = 0; k < editor::kKnobCount; ++k) placed.push_back({editor::kKnobs[k].hit, paramName(editor::kKnobs[k].param)});
    for (int index = 0; index < kNumParams; ++index) {
        const ParamRow& row = kParamTable[index];
        if (row.selector.panel == kNoPanel) continue;
        const int count = row.kind == ParamKind::kSwitch ? 1 : row.choiceCount;
        for (int i = 0; i < count; ++i) {
            const editor::Rect r = editor::selectorRect(index, i);
            EXPECT_GT(r.width(), 0) << row.name << " " << i;
            EXPECT_GT(r.height(), 0) << row.name << " " << i;
            placed.push_back({r, std::string(row.name) + " " + std::to_string(i)});
        }
    }
    for (size_t a = 0; a < placed.size(); ++a) {
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const editor::Rect& x = placed[a].r;
            const editor::Rect& y = placed[b].r;
            const bool overlap = x.left < y.right && y.left < x.right && x.top < y.bottom && y.top < x.bottom;
            EXPECT_FALSE(overlap) << placed[a].what << " and " << placed[b].what;
        }
    }
}

// A parameter the factory table has no column for holds its default in every program.
TEST_F(ParameterTableTest, ProgramsHoldTheDefaultOfParametersOutsideTheFactoryTable) {
    for (int program = 0; program < kFactoryProgramCount; ++program) {
        for (int index = 0; index < kNumParams; ++index) {
            if (kParamTable[index].inFactoryPrograms) continue;
            EXPECT_EQ(inst->presets[static_cast<size_t>(program)].values[index], kParamDefaults[index])
                << paramName(index) << " in program " << program;
        }
    }
}

}  // namespace
}  // namespace korven::testing
