#include "editor/compact_size.h"

#include "editor/editor_host.h"
#include "plugin/plugin_instance.h"

namespace korven::editor {

void toggleCompactSize(PluginInstance& inst, EditorHost* host) {
    EditorState& ed = inst.editor;
    ed.compactMode = !ed.compactMode;
    ed.uiScale = ed.compactMode ? 0.8f : 1.0f;
    const int w = static_cast<int>(ed.uiScale * 1140.0f + 0.5f);
    const int h = static_cast<int>(ed.uiScale * 700.0f + 0.5f);
    ed.editorRect.right = static_cast<int16_t>(w);
    ed.editorRect.bottom = static_cast<int16_t>(h);
    if (host) host->resizeWindow(w, h);
    inst.callHost(vst::audioMasterSizeWindow, w, h, 0.0f);
}

}  // namespace korven::editor
