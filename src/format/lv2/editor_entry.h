// The editor's entries as the plug-in binary offers them to the UI binary. The UI binary
// holds no editor of its own: it asks the plug-in, through LV2 Data Access, for the
// extension data kEditorEntryUri and forwards every UI call to this table, so that the
// editor runs on the one copy of the code and state the plug-in instance uses. Each
// entry runs under the host shield.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstdint>

#include "common/identity.h"

namespace korven::lv2 {

inline constexpr char kEditorEntryUri[] = "https://korvenaudio.example/lv2/KorvenTransientShaper#editorEntry";
inline constexpr uint32_t kEditorEntryVersion = 1;

struct EditorEntry {
    uint32_t version;  // kEditorEntryVersion: a UI binary of another build refuses a table it does not know
    // pluginHandle: the instance's LV2_Handle from Instance Access. Returns the UI's handle
    // and sets *widget to the editor's X11 window, or null when it cannot open.
    void* (*instantiate)(void* pluginHandle, LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features);
    void (*cleanup)(void* ui);
    void (*portEvent)(void* ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer);
    int (*idle)(void* ui);                          // ui:idleInterface: 0 while open
    int (*resize)(void* ui, int width, int height);  // ui:resize from the host: 0 when taken
};

const EditorEntry& editorEntry();

}  // namespace korven::lv2
