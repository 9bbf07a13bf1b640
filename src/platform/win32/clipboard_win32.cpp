#include <windows.h>

#include <cstring>

#include "platform/clipboard.h"

namespace korven::platform {

bool copyTextToClipboard(NativeWindow owner, const std::string& text) {
    if (!OpenClipboard(static_cast<HWND>(owner))) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory == nullptr) {
        CloseClipboard();
        return false;
    }
    if (void* bytes = GlobalLock(memory)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it is set; until then it is ours to free.
        if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    } else {
        GlobalFree(memory);
    }
    CloseClipboard();
    return true;
}

}  // namespace korven::platform
