// The amber dot's size toggle: editor rectangle, scale, window and host frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/compact_size.h"
#include "format/vst2/vst2_effect.h"
#include "support/fake_editor_port.h"
#include "instance/plugin_instance.h"
#include "support/fake_editor_host.h"
#include "support/host_calls.h"

namespace korven::editor {
namespace {

using testhost::FakeEditorHost;
using testhost::hostCalls;
using testhost::HostCall;

// The full size is 1140 x 700, and eight tenths of it is 912 x 560. The second toggle must give
// back exactly the first size, and each toggle has to reach four places: the editor state, the
// effect's rectangle, the window and the host.
TEST(CompactSize, TogglesBetweenFullAndEightTenths) {
    hostCalls().clear();
    auto fx = std::make_unique<vst2::Vst2Effect>(testhost::recordingHostCallback);
    PluginInstance* inst = &fx->instance;
    FakeEditorHost host;
    toggleCompactSize(*inst, &host);
    EXPECT_TRUE(inst->editor.compactMode);
    EXPECT_FLOAT_EQ(inst->editor.uiScale, 0.8f);
    EXPECT_EQ(fx->editorRect.right, 912);
    EXPECT_EQ(fx->editorRect.bottom, 560);
    EXPECT_EQ(fx->editorRect.top, 0);
    EXPECT_EQ(fx->editorRect.left, 0);
    toggleCompactSize(*inst, &host);
    EXPECT_FALSE(inst->editor.compactMode);
    EXPECT_FLOAT_EQ(inst->editor.uiScale, 1.0f);
    EXPECT_EQ(fx->editorRect.right, 1140);
    EXPECT_EQ(fx->editorRect.bottom, 700);
    // An ASSERT, because the lines below index both entries and must not run on a shorter list.
    ASSERT_EQ(host.resizes.size(), 2u);
    EXPECT_EQ(host.resizes[0], (FakeEditorHost::Size{912, 560}));
    EXPECT_EQ(host.resizes[1], (FakeEditorHost::Size{1140, 700}));
    std::vector<HostCall> frames;
    // Only the size requests are kept, so other calls in the log do not disturb the count. Such a
    // call carries the width in index and the height in value.
    for (const HostCall& c : hostCalls())
        if (c.opcode == vst::audioMasterSizeWindow) frames.push_back(c);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].index, 912);
    EXPECT_EQ(frames[0].value, 560);
    EXPECT_EQ(frames[1].index, 1140);
    EXPECT_EQ(frames[1].value, 700);
}

// With a null window host only the port is told about the size. The log holds both toggles in
// order, which also shows that one toggle asks for one resize.
TEST(CompactSize, WorksWithoutWindowAndAsksThePortForTheSize) {
    testhost::FakeEditorPort port;
    toggleCompactSize(port, nullptr);
    EXPECT_EQ(port.editorState().size.width, 912);
    EXPECT_EQ(port.editorState().size.height, 560);
    toggleCompactSize(port, nullptr);
    EXPECT_EQ(port.log, (std::vector<std::string>{"resize 912x560", "resize 1140x700"}));
}

}  // namespace
}  // namespace korven::editor
