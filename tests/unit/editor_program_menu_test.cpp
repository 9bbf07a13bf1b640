/*
 * Opens the program menu on a real effect, with a fake editor host that records the items and
 * position and returns menuAnswer as the user's pick. Item ids are 2000 plus the program index. A
 * valid pick must reach the parameters, the host's automation calls and the vault file, and any
 * other answer must leave all three alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/parameter_ids.h"
#include "editor/program_menu.h"
#include "editor_fakes.h"
#include "model/parameters.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"

namespace korven::editor {
namespace {

using testhost::automations;
using testhost::FakeEditorHost;

class ProgramMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The call log is shared between tests, so calls left by an earlier one would be counted
        // here.
        testhost::hostCalls().clear();
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
        // Points into fx and is valid only as long as fx lives.
        inst = &fx->instance;
    }
    float param(int index) const { return inst->param(index); }

    editortest::TemporaryUserFolder userFolder;
    std::unique_ptr<vst2::Vst2Effect> fx;
    PluginInstance* inst = nullptr;
    FakeEditorHost host;
};

TEST_F(ProgramMenuTest, ListsEveryProgramWithTheCurrentOneChecked) {
    inst->currentProgram = 4;
    inst->presets[1].name = "My Kick";
    showPresetMenu(*inst, host);
    ASSERT_EQ(host.menus, 1);
    ASSERT_EQ(host.menuItems.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(host.menuItems[i].id, 2000 + i);
        EXPECT_EQ(host.menuItems[i].text, inst->presets[i].name);
        EXPECT_EQ(host.menuItems[i].checked, i == 4) << i;
    }
    EXPECT_EQ(host.menuItems[1].text, "My Kick");
    EXPECT_EQ(host.menuItems[29].text, "Master Micro-Punch");
    // The name field's lower left, two units below, in unscaled client coordinates.
    EXPECT_EQ(host.menuX, 356);
    EXPECT_EQ(host.menuY, 40);
    // A smaller scale must not move the menu.
    inst->editor.uiScale = 0.8f;
    showPresetMenu(*inst, host);
    EXPECT_EQ(host.menuX, 356);
    EXPECT_EQ(host.menuY, 40);
}

TEST_F(ProgramMenuTest, AChoiceLoadsReportsEverythingAndSaves) {
    setParameter(*inst, kBypass, 1.0f);
    host.menuAnswer = 2008;  // "Brutal Drum Smack"
    EXPECT_TRUE(showPresetMenu(*inst, host));
    EXPECT_EQ(inst->currentProgram, 8);
    EXPECT_EQ(param(kBypass), 0.0f) << "choosing a program turns Bypass off";
    EXPECT_EQ(paramDisplay(kPunch, param(kPunch)), "Brut4x");
    const auto told = automations();
    // One report per parameter, in index order, Bypass included.
    ASSERT_EQ(told.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(told[i].index, i);
        EXPECT_EQ(told[i].opt, inst->presets[8].values[i]) << i;
        EXPECT_EQ(param(i), inst->presets[8].values[i]) << i;
    }
    EXPECT_TRUE(userFolder.vaultExists());
    EXPECT_GE(host.invalidations, 1);
}

TEST_F(ProgramMenuTest, NothingChosenOrAForeignIdChangesNothing) {
    inst->currentProgram = 2;
    // setParameter does not itself report to the host, so the empty automation list below is down
    // to the menu alone.
    setParameter(*inst, kTrans, 0.123f);
    // 0 means nothing chosen; 1999 and 2030 lie just outside the 30 valid ids.
    for (int answer : {0, 1999, 2030, 2100, -1}) {
        host.menuAnswer = answer;
        const int before = host.invalidations;
        EXPECT_FALSE(showPresetMenu(*inst, host)) << answer;
        EXPECT_EQ(host.invalidations, before) << answer;
    }
    EXPECT_EQ(inst->currentProgram, 2);
    EXPECT_EQ(param(kTrans), 0.123f);
    EXPECT_TRUE(automations().empty());
    EXPECT_FALSE(userFolder.vaultExists());
}

}  // namespace
}  // namespace korven::editor
