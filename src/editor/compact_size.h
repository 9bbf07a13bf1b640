// The amber dot's full-size / 0.8-scale toggle.
#pragma once

namespace korven {
struct PluginInstance;
}

namespace korven::editor {

class EditorHost;

// Flips compact mode, resizes the window and asks the host to resize its frame.
// The caller repaints.
void toggleCompactSize(PluginInstance& inst, EditorHost* host);

}  // namespace korven::editor
