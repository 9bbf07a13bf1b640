// The program menu behind a click on the program name.
#pragma once

namespace korven::editor {

class EditorHost;
class EditorPort;

constexpr int kProgramMenuFirstId = 2000;

// Pops up every program (the current one checked) at the name field's lower left; a
// choice loads the program, reports all parameters to the host, saves the session and
// repaints. Returns true when a program was chosen by the time it returns (always the
// case with a modal menu; a menu that does not block answers later).
bool showPresetMenu(EditorPort& plugin, EditorHost& host);

// A program the user chose in the editor (the menu or an arrow): loads it, tells the
// host every value and asks it to read everything again, and saves the session.
void loadProgramAsEdit(EditorPort& plugin, int index);

// The menu's answer: loads the chosen program as above; false for none or a foreign id.
bool loadChosenProgram(EditorPort& plugin, EditorHost& host, int chosen);

}  // namespace korven::editor
