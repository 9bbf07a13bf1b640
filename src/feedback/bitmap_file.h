// Screenshots as plain BMP files: 24 bits per pixel, bottom-up, no palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korven::feedback {

// A picture as a BMP file holds it: 24-bit blue-green-red pixels, rows bottom-up, each row
// padded to a multiple of four bytes.
struct BottomUpBgrImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;  // stride * height bytes, the bottom row first

    static size_t strideFor(int width) { return ((static_cast<size_t>(width) * 24 + 31) / 32) * 4; }
    size_t stride() const { return strideFor(width); }
};

// Writes the 14-byte file header, the 40-byte info header and the rows into a new file
// (never replacing one, never through a link). False when the image is empty, the name
// is taken or the file cannot be written.
bool saveBitmapFile(const BottomUpBgrImage& image, const std::string& path);

// Top-down 0xAARRGGBB pixels (a Cairo or GDI 32-bit frame) as a BMP picture; alpha dropped.
BottomUpBgrImage bottomUpBgrFromArgb(const uint32_t* pixels, int width, int height);

}  // namespace korven::feedback
