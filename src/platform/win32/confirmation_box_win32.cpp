/*
 * Shows a yes/no box with UTF-8 texts and helps its caller choose an owner window and give the
 * focus back afterwards.
 */
#include <windows.h>

#include <string>

#include "platform/confirmation_box.h"

namespace korven::platform {
namespace {

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) return {};
    // The first call only measures. The explicit size keeps the terminator out of the count: the
    // two bytes of "é" give length 1. Invalid sizes or failures give 0 and so an empty text.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

YesNoAnswer askYesNo(NativeWindow owner, const std::string& text, const std::string& caption) {
    const int answer = MessageBoxW(static_cast<HWND>(owner), fromUtf8(text).c_str(), fromUtf8(caption).c_str(),
                                   MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
    // A box that could not be shown returns 0, which counts as No.
    return answer == IDYES ? YesNoAnswer::Yes : YesNoAnswer::No;
}

NativeWindow ownerOrActiveWindow(NativeWindow window) {
    if (window != nullptr) return window;
    HWND active = GetActiveWindow();
    // GetActiveWindow sees only the calling thread's windows; the foreground window may belong to
    // another program, or be null.
    return active != nullptr ? active : GetForegroundWindow();
}

void focusTopLevelAncestor(NativeWindow window) {
    if (window == nullptr) return;
    if (HWND root = GetAncestor(static_cast<HWND>(window), GA_ROOT)) SetFocus(root);
}

}  // namespace korven::platform
