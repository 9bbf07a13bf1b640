// The amber dot's size toggle: editor rectangle, scale, window and host frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/compact_size.h"
#include "editor/editor_host.h"
#include "plugin/plugin_instance.h"

namespace korven::editor {
namespace {

struct SizeCall {
    int32_t opcode, index;
    intptr_t value;
};

std::vector<SizeCall>& sizeCalls() {
    static std::vector<SizeCall> calls;
    return calls;
}

intptr_t KORVEN_VST_CALL recordSize(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float) {
    sizeCalls().push_back({opcode, index, value});
    return 0;
}

class ResizeHost : public EditorHost {
public:
    platform::NativeWindow window() const override { return nullptr; }
    void invalidate() override {}
    void setCapture() override {}
    void releaseCapture() override {}
    void setFocus() override {}
    bool shiftDown() const override { return false; }
    int popupMenu(const std::vector<MenuItem>&, int, int) override { return 0; }
    int messageBox(const std::string&, const std::string&, MessageBoxKind) override { return 0; }
    void resizeWindow(int w, int h) override { sizes.push_back({w, h}); }
    void hidePluginWindow() override {}
    uint64_t tickCount() const override { return 0; }
    std::vector<std::pair<int, int>> sizes;
};

TEST(CompactSize, TogglesBetweenFullAndEightTenths) {
    sizeCalls().clear();
    auto inst = std::make_unique<PluginInstance>(recordSize);
    ResizeHost host;
    toggleCompactSize(*inst, &host);
    EXPECT_TRUE(inst->editor.compactMode);
    EXPECT_FLOAT_EQ(inst->editor.uiScale, 0.8f);
    EXPECT_EQ(inst->editor.editorRect.right, 912);
    EXPECT_EQ(inst->editor.editorRect.bottom, 560);
    EXPECT_EQ(inst->editor.editorRect.top, 0);
    EXPECT_EQ(inst->editor.editorRect.left, 0);
    toggleCompactSize(*inst, &host);
    EXPECT_FALSE(inst->editor.compactMode);
    EXPECT_FLOAT_EQ(inst->editor.uiScale, 1.0f);
    EXPECT_EQ(inst->editor.editorRect.right, 1140);
    EXPECT_EQ(inst->editor.editorRect.bottom, 700);
    ASSERT_EQ(host.sizes.size(), 2u);
    EXPECT_EQ(host.sizes[0], std::make_pair(912, 560));
    EXPECT_EQ(host.sizes[1], std::make_pair(1140, 700));
    std::vector<SizeCall> frames;
    for (const SizeCall& c : sizeCalls())
        if (c.opcode == vst::audioMasterSizeWindow) frames.push_back(c);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].index, 912);
    EXPECT_EQ(frames[0].value, 560);
    EXPECT_EQ(frames[1].index, 1140);
    EXPECT_EQ(frames[1].value, 700);
}

TEST(CompactSize, WorksWithoutWindowOrHostCallback) {
    auto inst = std::make_unique<PluginInstance>(nullptr);
    toggleCompactSize(*inst, nullptr);
    EXPECT_EQ(inst->editor.editorRect.right, 912);
}

}  // namespace
}  // namespace korven::editor
