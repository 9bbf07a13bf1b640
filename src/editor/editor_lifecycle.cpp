#include "editor/editor_api.h"
#include "platform/editor_window.h"
#include "plugin/plugin_instance.h"

namespace korven::editor {

bool openEditor(PluginInstance& inst, platform::NativeWindow parent) {
    if (inst.editor.editorWindow != nullptr) return false;
    return platform::createEditorWindow(inst, parent);
}

void closeEditor(PluginInstance& inst) {
    platform::destroyEditorWindow(inst);
    inst.editor.editorWindow = nullptr;
    inst.editor.knobFaceCache.clear();
    inst.editor.frameBuffer.reset();
    inst.editor.staticLayer.reset();
}

void releaseEditorGraphics(PluginInstance& inst) {
    closeEditor(inst);
    platform::shutdownEditorGraphics(inst);
}

}  // namespace korven::editor
