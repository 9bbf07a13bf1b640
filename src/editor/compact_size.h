// The amber dot's full-size / 0.8-scale toggle.
#pragma once

namespace korven::editor {

class EditorHost;
class EditorPort;

// Flips compact mode, resizes the window and asks the host to resize its frame.
// The caller repaints.
void toggleCompactSize(EditorPort& plugin, EditorHost* host);

}  // namespace korven::editor
