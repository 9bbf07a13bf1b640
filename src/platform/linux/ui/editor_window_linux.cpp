// The Linux editor windows: an X11 window per open editor, created inside the window id
// the host passes to effEditOpen and driven by its effEditIdle calls.
#include "platform/linux/ui/editor_window_linux.h"

#include <cstdint>

#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "platform/linux/ui/x11_editor_window.h"

namespace korven::platform {
namespace {

X11EditorWindow* windowOf(editor::EditorPort& plugin) {
    return static_cast<X11EditorWindow*>(static_cast<RepaintMark*>(plugin.editorState().editorWindow));
}

class LinuxEditorWindows : public editor::EditorWindows {
public:
    bool create(editor::EditorPort& plugin, NativeWindow parent) override {
        editor::EditorState& ed = plugin.editorState();
        if (ed.editorWindow != nullptr) return false;
        // The host passes its X11 window id in the pointer.
        const auto parentId = static_cast<X11EditorWindow::Window>(reinterpret_cast<uintptr_t>(parent));
        X11EditorWindow* window = X11EditorWindow::open(plugin, parentId, ed.editorRect.right - ed.editorRect.left,
                                                        ed.editorRect.bottom - ed.editorRect.top);
        if (window == nullptr) return false;
        ed.editorWindow = handleOf(*window);
        return true;
    }
    void destroy(editor::EditorPort& plugin) override {
        X11EditorWindow* window = windowOf(plugin);
        if (window == nullptr) return;
        editor::EditorView(plugin).windowDestroyed(handleOf(*window));
        delete window;
        plugin.editorState().editorWindow = nullptr;
    }
    // Cairo needs no start-up or shutdown; the surfaces are gone with the window.
    void shutdownGraphics(editor::EditorPort& plugin) override { editor::releaseEditorSurfaces(plugin.editorState()); }
    void idle(editor::EditorPort& plugin) override {
        X11EditorWindow* window = windowOf(plugin);
        if (window != nullptr && !window->idle()) destroy(plugin);  // the parent took it down
    }
};

}  // namespace

editor::EditorWindows& nativeEditorWindows() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static LinuxEditorWindows& windows = *new LinuxEditorWindows;
    return windows;
}

}  // namespace korven::platform
