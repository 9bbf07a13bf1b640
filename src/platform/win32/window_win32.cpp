/*
 * Asks Windows to repaint a whole window without erasing it first, refusing null or dead handles.
 */
#include <windows.h>

#include "platform/native_window.h"

namespace korven::platform {

bool invalidateWindow(NativeWindow window) {
    HWND handle = static_cast<HWND>(window);
    if (handle == nullptr || !IsWindow(handle)) return false;
    InvalidateRect(handle, nullptr, FALSE);
    return true;
}

}  // namespace korven::platform
