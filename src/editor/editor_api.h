// What the host interface asks of the editor.
#pragma once

#include "platform/native_window.h"

namespace korven {
struct PluginInstance;
}

namespace korven::editor {

// Creates the editor window inside parent; false when one exists or creation failed.
bool openEditor(PluginInstance& inst, platform::NativeWindow parent);
void closeEditor(PluginInstance& inst);

// Instance destruction: closes the editor and shuts its drawing library down.
void releaseEditorGraphics(PluginInstance& inst);

// effEditKeyDown's key handler (host virtual keys); returns a KeyResult.
int valueEntryHostKey(PluginInstance& inst, int character, int hostKey);

}  // namespace korven::editor
