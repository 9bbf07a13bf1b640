#include "platform/linux/ui/editor_window_linux.h"

#include "editor/editor_port.h"
#include "editor/editor_state.h"

namespace korven::platform {
namespace {

// No X11 editor yet: the Linux build renders off-screen only.
class LinuxEditorWindows : public editor::EditorWindows {
public:
    bool create(editor::EditorPort&, NativeWindow) override { return false; }
    void destroy(editor::EditorPort& plugin) override { plugin.editorState().editorWindow = nullptr; }
    void shutdownGraphics(editor::EditorPort&) override {}
    void idle(editor::EditorPort&) override {}
};

}  // namespace

editor::EditorWindows& nativeEditorWindows() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static LinuxEditorWindows& windows = *new LinuxEditorWindows;
    return windows;
}

}  // namespace korven::platform
