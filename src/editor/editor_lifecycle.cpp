#include "editor/editor_api.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/editor_windows.h"

namespace korven::editor {

bool openEditor(EditorPort& plugin, EditorWindows* windows, platform::NativeWindow parent) {
    if (plugin.editorState().editorWindow != nullptr || windows == nullptr) return false;
    return windows->create(plugin, parent);
}

void closeEditor(EditorPort& plugin, EditorWindows* windows) {
    if (windows != nullptr) windows->destroy(plugin);
    plugin.editorState().editorWindow = nullptr;
    releaseEditorSurfaces(plugin.editorState());
}

void idleEditor(EditorPort& plugin, EditorWindows* windows) {
    if (windows != nullptr && plugin.editorState().editorWindow != nullptr) windows->idle(plugin);
}

void releaseEditorGraphics(EditorPort& plugin, EditorWindows* windows) {
    closeEditor(plugin, windows);
    if (windows != nullptr) windows->shutdownGraphics(plugin);
}

}  // namespace korven::editor
