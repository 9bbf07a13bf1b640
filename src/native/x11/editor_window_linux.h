// The Linux editor windows the exported entry point hands each instance.
#pragma once

#include "editor/editor_windows.h"

namespace korven::platform {

editor::EditorWindows& nativeEditorWindows();

// For a format whose host embeds the editor by its window id (LV2's X11 UI), on the
// thread that idles the editor: the id of the instance's open editor window, 0 when none
// is open; and the host's resize to full (compact false) or compact size, taken in the
// windows' turn. False when no editor is open; the host is not asked to resize again.
unsigned long openEditorWindowId(editor::EditorPort& plugin);
bool setEditorCompact(editor::EditorPort& plugin, bool compact);

}  // namespace korven::platform
