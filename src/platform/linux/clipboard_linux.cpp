#include "platform/clipboard.h"

namespace korven::platform {

// The X11 selection needs the editor's own window to serve it; until the editor has one
// the clipboard is not available here.
bool copyTextToClipboard(NativeWindow, const std::string&) { return false; }

}  // namespace korven::platform
