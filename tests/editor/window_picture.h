// What a Windows window shows, read back for the window tests under Wine: through
// WM_PRINTCLIENT (the editor paints into our bitmap) or copied from the window's own
// surface (a pop-up that answers no WM_PRINTCLIENT). 0x00RRGGBB pixels, top-down.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "png_writer.h"

namespace korven::testing {

struct Rgb {
    int r, g, b;
};

struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // At base units of the editor (1140 x 700), whatever size the picture has.
    Rgb at(double baseX, double baseY) const {
        const uint32_t p = pixel(static_cast<int>(baseX * width / 1140.0), static_cast<int>(baseY * height / 700.0));
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    void save(const std::string& name) const {
        std::vector<uint8_t> rgb;
        rgb.reserve(pixels.size() * 3);
        for (uint32_t p : pixels) {
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
        writePng(name, width, height, rgb);
    }
};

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
