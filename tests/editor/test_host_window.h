// The host side of the window tests: a top-level window the editor opens inside, and a
// message pump.
#pragma once

#include <windows.h>

namespace korven::testing {

inline LRESULT CALLBACK testHostWindowProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

// A visible top-level window with a 1140 x 700 client area, as a host's plug-in frame.
inline HWND makeHostWindow(const wchar_t* title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = testHostWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KorvenEditorTestHost";
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);  // already registered on later calls: fine
    RECT r{0, 0, 1140, 700};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
}

// Dispatches everything queued, rounds times, sleeping between rounds so timers can fire.
inline void pumpMessages(int rounds, DWORD sleepMs) {
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(sleepMs);
    }
}

}  // namespace korven::testing
