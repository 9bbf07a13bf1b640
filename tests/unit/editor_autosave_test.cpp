// Which editor gestures write the crash vault, watched through the vault file in a
// temporary per-user folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/interaction.h"
#include "editor/layout.h"
#include "editor/program_menu.h"
#include "editor_fakes.h"
#include "model/state_chunk.h"
#include "format/vst2/vst2_effect.h"
#include "instance/plugin_instance.h"

namespace korven::editor {
namespace {

using testhost::FakeEditorHost;

// Integer midpoint, so for a rectangle with some area the point lies inside even where the right
// and bottom edges do not count as part of it.
Point centreOf(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class AutosaveTest : public ::testing::Test {
protected:
    // The call log is shared between tests, so it is emptied before the effect that reports into
    // it is built.
    void SetUp() override {
        testhost::hostCalls().clear();
        fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
        inst = &fx->instance;
    }
    void press(Point p) { onLeftButtonDown(*inst, host, p.x, p.y); }

    // Declared before fx, so the temporary folder is in place when the effect is built and, as
    // members are destroyed in reverse order, is still there when the effect goes.
    editortest::TemporaryUserFolder userFolder;
    std::unique_ptr<vst2::Vst2Effect> fx;
    // Points into fx, which owns the instance, so it is valid only while fx lives.
    PluginInstance* inst = nullptr;
    FakeEditorHost host;
};

// An edit is saved when it is finished: a drag at button up, a typed value at Enter. The rows run
// in order on one instance, so parameters, program and scale carry over from row to row; a row
// added after the amber dot would have its positions read at the new scale.
TEST_F(AutosaveTest, EditsSaveListeningAidsAndHoverDoNot) {
    const Layout& L = inst->editor.layout;
    const Point outGain = centreOf(kKnobs[knobOf(kOutGain)].hit);
    const Point scope = centreOf(L.scope);
    struct Gesture { const char* name; std::function<void()> run; bool saves; };
    const Gesture gestures[] = {
        {"drag released", [&] { press(outGain); onMouseMove(*inst, host, outGain.x, outGain.y - 20); onLeftButtonUp(*inst, host); }, true},
        {"drag still held", [&] { press(outGain); onMouseMove(*inst, host, outGain.x, outGain.y - 20); }, false},
        {"button up without drag", [&] { onLeftButtonUp(*inst, host); }, false},
        {"double click on a knob", [&] { onLeftDoubleClick(*inst, host, outGain.x, outGain.y); }, true},
        {"right click on a knob", [&] { onRightButtonDown(*inst, host, outGain.x, outGain.y); }, true},
        {"double click elsewhere", [&] { onLeftDoubleClick(*inst, host, scope.x, scope.y); }, false},
        {"wheel on a knob", [&] { onMouseWheel(*inst, host, outGain.x, outGain.y, 120); }, true},
        {"wheel elsewhere", [&] { onMouseWheel(*inst, host, scope.x, scope.y, 120); }, false},
        {"segment", [&] { press(centreOf(L.punch[2])); }, true},
        {"toggle", [&] { press(centreOf(L.autoLink)); }, true},
        {"empty area", [&] { press(scope); }, false},
        {"previous program", [&] { press(centreOf(L.presetPrev)); }, true},
        {"next program", [&] { press(centreOf(L.presetNext)); }, true},
        {"menu choice", [&] { host.menuAnswer = kProgramMenuFirstId + 3; press(centreOf(L.presetName)); }, true},
        {"menu dismissed", [&] { host.menuAnswer = 0; press(centreOf(L.presetName)); }, false},
        {"typed value committed", [&] { press(outGain); onKeyDown(*inst, host, '3'); onKeyDown(*inst, host, winkey::kReturn); }, true},
        {"typed value cancelled", [&] { press(outGain); onKeyDown(*inst, host, '3'); onKeyDown(*inst, host, winkey::kEscape); }, false},
        {"lone sign committed", [&] { press(outGain); onKeyDown(*inst, host, winkey::kSubtract); onKeyDown(*inst, host, winkey::kReturn); }, false},
        {"bypass button", [&] { press(centreOf(L.bypass)); }, false},
        {"green dot", [&] { press({1078, 25}); }, false},
        {"recover", [&] { press(centreOf(L.recover)); }, false},
        {"hover", [&] { onMouseMove(*inst, host, outGain.x, outGain.y); }, false},
        {"amber dot (last: it rescales the pointer)", [&] { press({1098, 25}); }, false},
    };
    for (const Gesture& g : gestures) {
        // The file from the row before must be gone, or a gesture that writes nothing would still
        // find a vault and look like one that saves.
        userFolder.removeVault();
        // The row "drag still held" leaves a drag open. Without this reset the button-up row after
        // it would finish that drag instead of releasing with none.
        inst->editor.dragKnob = -1;
        g.run();
        EXPECT_EQ(userFolder.vaultExists(), g.saves) << g.name;
        if (g.saves) {
            // The file must equal a chunk built now, after the gesture, so a save taken before the
            // edit reached the instance fails here.
            EXPECT_EQ(userFolder.vaultText(), buildStateChunk(*inst)) << g.name;
        }
    }
}

// The user folder is fresh, so there is no vault and the flag starts false. One wheel step is
// enough of an edit to write the file, and the same instance must then know that a vault exists.
TEST_F(AutosaveTest, SavingMarksTheVaultAvailable) {
    EXPECT_FALSE(inst->vaultAvailable);
    const Point sens = centreOf(kKnobs[knobOf(kSens)].hit);
    onMouseWheel(*inst, host, sens.x, sens.y, -120);
    EXPECT_TRUE(inst->vaultAvailable);
}

}  // namespace
}  // namespace korven::editor
