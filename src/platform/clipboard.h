// The system clipboard, as the diagnostics report fills it.
#pragma once

#include <string>

#include "platform/native_window.h"

namespace korven::platform {

// Replaces the clipboard's content with text as plain 8-bit text (CF_TEXT on Windows).
// False when the clipboard cannot be opened or the memory not had; on Linux false until
// the X11 editor window can own a selection.
bool copyTextToClipboard(NativeWindow owner, const std::string& text);

}  // namespace korven::platform
