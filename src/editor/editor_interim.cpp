// Interim editor until the window lands: no window, no value entry target.
#include "editor/editor_api.h"
#include "editor/value_entry.h"
#include "plugin/plugin_instance.h"

namespace korven::editor {

bool openEditor(PluginInstance&, platform::NativeWindow) { return false; }
void closeEditor(PluginInstance& inst) { inst.editor.editorWindow = nullptr; }
int valueEntryHostKey(PluginInstance&, int, int) { return kKeyNotUsed; }

}  // namespace korven::editor
