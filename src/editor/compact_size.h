// The amber dot's full-size / 0.8-scale toggle.
#pragma once

namespace korven::editor {

class EditorHost;
class EditorPort;

// Flips compact mode, resizes the window and asks the host to resize its frame.
// The caller repaints.
void toggleCompactSize(EditorPort& plugin, EditorHost* host);

// Sets compact mode and resizes the window, without asking the host: for a size the host
// chose itself. The caller repaints.
void setCompactSize(EditorPort& plugin, EditorHost* host, bool compact);

// The editor's size in pixels at full (compact false) or compact size.
int editorWidth(bool compact);
int editorHeight(bool compact);

}  // namespace korven::editor
