#include "editor/editor_api.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/gestures.h"
#include "editor/editor_windows.h"

namespace korven::editor {

bool openEditor(EditorPort& plugin, EditorWindows* windows, platform::NativeWindow parent) {
    return windows != nullptr && windows->create(plugin, parent);  // false while one is open
}

// With windows, the window handle is theirs to read and clear: a host may close the
// editor on one thread while another idles it, and only the windows know how the two
// take turns.
void closeEditor(EditorPort& plugin, EditorWindows* windows) {
    if (windows != nullptr) {
        windows->destroy(plugin);
    } else {
        plugin.editorState().editorWindow = nullptr;
    }
    // Only once the window is gone: an idle call on another thread may be in the middle of
    // the drag until then. The host hears the end of a drag the close cut short.
    endGesture(plugin);
    releaseEditorSurfaces(plugin.editorState());
}

void idleEditor(EditorPort& plugin, EditorWindows* windows) {
    if (windows != nullptr) windows->idle(plugin);
}

void releaseEditorGraphics(EditorPort& plugin, EditorWindows* windows) {
    closeEditor(plugin, windows);
    if (windows != nullptr) windows->shutdownGraphics(plugin);
}

}  // namespace korven::editor
