// A modal Yes/No message box owned by a window, and the window calls around it.
#pragma once

#include <string>

#include "platform/native_window.h"

namespace korven::platform {

enum class YesNoAnswer { Yes, No, NotAvailable };

// Information icon, top-most; text and caption in UTF-8, shown as Unicode. Linux answers
// NotAvailable until the X11 editor window can show dialogs.
YesNoAnswer askYesNo(NativeWindow owner, const std::string& text, const std::string& caption);

// The window itself, else the active window, else the foreground window (Windows).
NativeWindow ownerOrActiveWindow(NativeWindow window);

// Gives the keyboard focus to the window's top-level ancestor, if it has one.
void focusTopLevelAncestor(NativeWindow window);

}  // namespace korven::platform
