// Interim editor until the window lands: no window.
#include "editor/editor_api.h"
#include "plugin/plugin_instance.h"

namespace korven::editor {

bool openEditor(PluginInstance&, platform::NativeWindow) { return false; }
void closeEditor(PluginInstance& inst) { inst.editor.editorWindow = nullptr; }

}  // namespace korven::editor
