// What a Windows window shows, read back for the window tests under Wine: through
// WM_PRINTCLIENT (the editor paints into our bitmap) or copied from the window's own
// surface (a pop-up that answers no WM_PRINTCLIENT). 0x00RRGGBB pixels, top-down.
#pragma once

#include <windows.h>

#include "picture.h"

namespace korven::testing {

using WindowPicture = Picture;

enum class CaptureBy { PrintClient, ScreenCopy };

inline WindowPicture captureWindow(HWND window, CaptureBy how) {
    WindowPicture pic;
    RECT client{};
    GetClientRect(window, &client);
    pic.width = client.right;
    pic.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = pic.width;
    info.bmiHeader.biHeight = -pic.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC source = GetDC(window);
    HDC dc = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (how == CaptureBy::PrintClient) {
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    } else {
        BitBlt(dc, 0, 0, pic.width, pic.height, source, 0, 0, SRCCOPY);
    }
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    pic.pixels.assign(p, p + static_cast<size_t>(pic.width) * pic.height);
    for (uint32_t& px : pic.pixels) px &= 0x00FFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(window, source);
    return pic;
}

}  // namespace korven::testing
