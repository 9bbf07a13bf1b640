// The program menu behind a click on the program name.
#pragma once

namespace korven {
struct PluginInstance;
}

namespace korven::editor {

class EditorHost;

constexpr int kProgramMenuFirstId = 2000;

// Pops up every program (the current one checked) at the name field's lower left; a
// choice loads the program, reports all parameters to the host, saves the session and
// repaints. Returns true when a program was chosen.
bool showPresetMenu(PluginInstance& inst, EditorHost& host);

}  // namespace korven::editor
