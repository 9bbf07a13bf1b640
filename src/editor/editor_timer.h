// The 25 ms tick of the open editor: takes the meter feed, smooths it, animates the
// monolith and repaints while anything moves (and once more when it comes to rest).
#pragma once

namespace korven::editor {

class EditorHost;
class EditorPort;

void onEditorTimer(EditorPort& plugin, EditorHost& host);

}  // namespace korven::editor
