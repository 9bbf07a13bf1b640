#include "editor/program_menu.h"

#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/gestures.h"
#include "model/plugin_model.h"
#include "model/presets.h"

namespace korven::editor {

bool showPresetMenu(EditorPort& plugin, EditorHost& host) {
    const int count = plugin.model().programCount();
    std::vector<MenuItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back({kProgramMenuFirstId + i, programName(plugin.model(), i), i == plugin.model().currentProgram});

    // Client coordinates as laid out, without uiScale: in compact mode the menu opens a
    // little below and right of the drawn field, as it always has.
    const Rect& field = plugin.editorState().layout.presetName;
    auto loaded = std::make_shared<bool>(false);
    host.showPopupMenu(items, field.left, field.bottom + 2, [&plugin, loaded](EditorHost& answerHost, int chosen) {
        *loaded = loadChosenProgram(plugin, answerHost, chosen);
    });
    return *loaded;
}

bool loadChosenProgram(EditorPort& plugin, EditorHost& host, int chosen) {
    // The bank may have changed while a menu that does not block stood open.
    const int count = plugin.model().programCount();
    if (chosen < kProgramMenuFirstId || chosen >= kProgramMenuFirstId + count) return false;

    loadProgramAsEdit(plugin, chosen - kProgramMenuFirstId);
    host.invalidate();
    return true;
}

void loadProgramAsEdit(EditorPort& plugin, int index) {
    endGesture(plugin);
    plugin.selectProgram(index);
    // Unlike a host's program change, a choice made here is the user's edit: the host
    // hears every value, and its generic view and lanes read them again.
    plugin.reportAllParameters();
    plugin.updateHostDisplay();
    plugin.editCommitted();
}

}  // namespace korven::editor
