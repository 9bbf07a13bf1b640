// A picture as a BMP file holds it: 24-bit blue-green-red pixels, rows bottom-up, each row
// padded to a multiple of four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korven::platform {

struct BottomUpBgrImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;  // stride * height bytes, the bottom row first

    static size_t strideFor(int width) { return ((static_cast<size_t>(width) * 24 + 31) / 32) * 4; }
    size_t stride() const { return strideFor(width); }
};

// Win32: the picture held by dc at the size of bitmap (an HDC and HBITMAP), copied into a
// compatible bitmap and read back as a 24-bit bottom-up DIB. False when either handle is
// null, the size cannot be read or no scan line was read.
bool readDeviceContextPixels(void* bitmap, void* dc, BottomUpBgrImage& image);

}  // namespace korven::platform
