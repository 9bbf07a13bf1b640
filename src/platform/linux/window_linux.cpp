#include "platform/native_window.h"

namespace korven::platform {

// The Linux build has no editor window yet; nothing is ever invalidated.
bool invalidateWindow(NativeWindow) { return false; }

}  // namespace korven::platform
