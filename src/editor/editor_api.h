// What the host interface asks of the editor.
#pragma once

#include "platform/native_window.h"

namespace korven::editor {

class EditorPort;
class EditorWindows;

// Creates the editor window inside parent; false when one exists, there are no native
// windows or creation failed.
bool openEditor(EditorPort& plugin, EditorWindows* windows, platform::NativeWindow parent);
void closeEditor(EditorPort& plugin, EditorWindows* windows);

// The host's idle call, handed to the native window.
void idleEditor(EditorPort& plugin, EditorWindows* windows);

// Instance destruction: closes the editor and shuts its drawing library down.
void releaseEditorGraphics(EditorPort& plugin, EditorWindows* windows);

// A key the host passed on (see HostKey); returns a KeyResult.
int valueEntryHostKey(EditorPort& plugin, int character, int hostKey);

}  // namespace korven::editor
