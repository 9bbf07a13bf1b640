// The instance drives the target's native editor windows through the host's opcodes:
// open, idle while open, close, and the drawing library's shutdown at destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_windows.h"
#include "format/vst2/dispatcher.h"
#include "instance/plugin_instance.h"

namespace korven::editor {
namespace {

// Native windows that only keep a log; a fake, as the unit tests have no window system.
class LoggingWindows : public EditorWindows {
public:
    // Logs before it decides, so refused attempts show up too. It returns false while a window is
    // open, and on success it must set editorWindow itself, since the other calls read the open
    // state from there.
    bool create(EditorPort& plugin, platform::NativeWindow parent) override {
        log.push_back(parent == &hostFrame ? "create in host frame" : "create elsewhere");
        if (refuse || plugin.editorState().editorWindow != nullptr) return false;
        plugin.editorState().editorWindow = &window;
        return true;
    }
    // Logs even when nothing is open, which makes a repeated destroy visible.
    void destroy(EditorPort& plugin) override {
        log.push_back("destroy");
        plugin.editorState().editorWindow = nullptr;
    }
    void shutdownGraphics(EditorPort&) override { log.push_back("shutdown"); }
    void idle(EditorPort& plugin) override {
        log.push_back(plugin.editorState().editorWindow != nullptr ? "idle" : "idle closed");
    }

    std::vector<std::string> log;
    bool refuse = false;
    // Only their addresses are used, as the host's parent window and as the handle of the opened
    // one.
    int hostFrame = 0, window = 0;
};

// Index, value and the float argument stay zero; ptr carries the parent window for effEditOpen.
intptr_t send(vst2::Vst2Effect& fx, int32_t opcode, void* ptr = nullptr) {
    return vst2::dispatch(fx, opcode, 0, 0, ptr, 0.0f);
}

TEST(EditorWindows, TheHostsOpcodesReachTheNativeWindows) {
    using Log = std::vector<std::string>;
    // Declared before the effect, so it outlives it: destroying the effect still calls into these
    // windows.
    LoggingWindows windows;
    auto fx = std::make_unique<vst2::Vst2Effect>(nullptr, &windows);
    EXPECT_EQ(send(*fx, vst::effEditIdle), 1);

    EXPECT_EQ(send(*fx, vst::effEditOpen, &windows.hostFrame), 1);
    // The second open is passed on to create as well, so the log below holds two create lines, and
    // its false comes back to the host as 0.
    EXPECT_EQ(send(*fx, vst::effEditOpen, &windows.hostFrame), 0) << "the windows' answer: one is open";
    EXPECT_EQ(send(*fx, vst::effEditIdle), 1);
    EXPECT_EQ(send(*fx, vst::effEditClose), 1);
    EXPECT_EQ(fx->instance.editor.editorWindow, nullptr);
    EXPECT_EQ(windows.log, (Log{"idle closed", "create in host frame", "create in host frame", "idle", "destroy"}));

    windows.log.clear();
    // The editor is already closed here, yet destruction calls destroy again, so destroy has to
    // cope with no window. The graphics shutdown must come after it.
    fx.reset();
    EXPECT_EQ(windows.log, (Log{"destroy", "shutdown"}));
}

TEST(EditorWindows, ARefusedWindowOrNoneLeavesTheEditorClosed) {
    LoggingWindows windows;
    windows.refuse = true;
    vst2::Vst2Effect refused(nullptr, &windows);
    EXPECT_EQ(send(refused, vst::effEditOpen, &windows.hostFrame), 0);
    EXPECT_EQ(refused.instance.editor.editorWindow, nullptr);

    vst2::Vst2Effect none(nullptr);  // no native windows at all
    // Open fails without native windows even though a parent is given, while idle and close still
    // answer 1.
    EXPECT_EQ(send(none, vst::effEditOpen, &windows.hostFrame), 0);
    EXPECT_EQ(send(none, vst::effEditIdle), 1);
    EXPECT_EQ(send(none, vst::effEditClose), 1);
}

}  // namespace
}  // namespace korven::editor
