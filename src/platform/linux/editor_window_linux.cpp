#include "platform/editor_window.h"
#include "plugin/plugin_instance.h"

namespace korven::platform {

// No X11 editor yet: the Linux build renders off-screen only.
bool createEditorWindow(PluginInstance&, NativeWindow) { return false; }
void destroyEditorWindow(PluginInstance& inst) { inst.editor.editorWindow = nullptr; }
void shutdownEditorGraphics(PluginInstance&) {}

}  // namespace korven::platform
