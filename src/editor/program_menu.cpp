#include "editor/program_menu.h"

#include <vector>

#include "editor/editor_host.h"
#include "plugin/plugin_instance.h"
#include "plugin/presets.h"
#include "shield/crash_vault.h"

namespace korven::editor {

bool showPresetMenu(PluginInstance& inst, EditorHost& host) {
    const int count = inst.programCount();
    std::vector<MenuItem> items;
    items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back({kProgramMenuFirstId + i, programName(inst, i), i == inst.currentProgram});

    // Client coordinates as laid out, without uiScale: in compact mode the menu opens a
    // little below and right of the drawn field, as it always has.
    const Rect& field = inst.editor.layout.presetName;
    const int chosen = host.popupMenu(items, field.left, field.bottom + 2);
    if (chosen < kProgramMenuFirstId || chosen >= kProgramMenuFirstId + count) return false;

    setProgram(inst, chosen - kProgramMenuFirstId);
    // Unlike a host's program change, a choice made here is the user's edit: the host
    // hears every value.
    for (int i = 0; i < kNumParams; ++i) inst.callHost(vst::audioMasterAutomate, i, 0, inst.param(i));
    saveSession(inst);
    host.invalidate();
    return true;
}

}  // namespace korven::editor
