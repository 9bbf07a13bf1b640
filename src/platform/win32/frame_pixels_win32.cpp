/*
 * Copies the pixels of a device context into a bottom-up 24-bit image in memory. The bitmap passed
 * in supplies only the width and height; the pixels come from the context, by way of a temporary
 * compatible bitmap. Failures before the image is sized leave it as it was, and a failed read
 * empties it.
 */
#include <windows.h>

#include "platform/frame_pixels.h"

namespace korven::platform {

bool readDeviceContextPixels(void* bitmapHandle, void* dcHandle, BottomUpBgrImage& image) {
    const auto bitmap = static_cast<HBITMAP>(bitmapHandle);
    const auto dc = static_cast<HDC>(dcHandle);
    BITMAP info{};
    if (bitmap == nullptr || dc == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) return false;
    const int width = info.bmWidth;
    const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    if (width <= 0 || height <= 0) return false;

    HDC copyDC = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    if (copyDC == nullptr || copy == nullptr) {
        if (copy != nullptr) DeleteObject(copy);
        if (copyDC != nullptr) DeleteDC(copyDC);
        return false;
    }
    const HGDIOBJ previous = SelectObject(copyDC, copy);
    BitBlt(copyDC, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the copy is
    // taken out before it is read.
    SelectObject(copyDC, previous);

    BITMAPINFO dib{};
    dib.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    dib.bmiHeader.biWidth = width;
    dib.bmiHeader.biHeight = height;  // positive: bottom-up
    dib.bmiHeader.biPlanes = 1;
    dib.bmiHeader.biBitCount = 24;
    dib.bmiHeader.biCompression = BI_RGB;
    // GetDIBits pads rows to four bytes: a width of 5 needs 15 bytes and occupies 16. The stride
    // must agree with that or the rows overrun the buffer.
    const size_t stride = BottomUpBgrImage::strideFor(width);
    dib.bmiHeader.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    image.width = width;
    image.height = height;
    image.rows.assign(stride * static_cast<size_t>(height), 0);
    const int lines = GetDIBits(copyDC, copy, 0, static_cast<UINT>(height), image.rows.data(), &dib, DIB_RGB_COLORS);
    DeleteDC(copyDC);
    DeleteObject(copy);
    if (lines <= 0) {
        image = {};
        return false;
    }
    return true;
}

}  // namespace korven::platform
