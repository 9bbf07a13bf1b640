#include "editor/compact_size.h"

#include "common/base_size.h"
#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"

namespace korven::editor {

void toggleCompactSize(EditorPort& plugin, EditorHost* host) {
    EditorState& ed = plugin.editorState();
    ed.compactMode = !ed.compactMode;
    ed.uiScale = ed.compactMode ? 0.8f : 1.0f;
    const int w = static_cast<int>(ed.uiScale * static_cast<float>(kBaseWidth) + 0.5f);
    const int h = static_cast<int>(ed.uiScale * static_cast<float>(kBaseHeight) + 0.5f);
    ed.size = {w, h};
    if (host) host->resizeWindow(w, h);
    plugin.requestHostResize(w, h);
}

}  // namespace korven::editor
