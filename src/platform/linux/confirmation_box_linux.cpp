#include "platform/confirmation_box.h"

namespace korven::platform {

// Dialogs come with the X11 editor window; until then there is no box to show.
YesNoAnswer askYesNo(NativeWindow, const std::string&, const std::string&) { return YesNoAnswer::NotAvailable; }

NativeWindow ownerOrActiveWindow(NativeWindow window) { return window; }

void focusTopLevelAncestor(NativeWindow) {}

}  // namespace korven::platform
