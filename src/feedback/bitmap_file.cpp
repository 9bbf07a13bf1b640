/*
 * Converts a top-down 32-bit frame to the row layout of a BMP and writes such a picture to disk.
 * bottomUpBgrFromArgb answers bad input with an empty image, which saveBitmapFile refuses, so a
 * caller can chain the two and check only the last result.
 */
#include "feedback/bitmap_file.h"

#include "platform/files.h"

namespace korven::feedback {
namespace {

// Writes the low byte first, as BMP requires, whatever the machine's own byte order: 54 becomes 36
// 00 in hex.
void put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* at, uint32_t v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
}

}  // namespace

bool saveBitmapFile(const BottomUpBgrImage& image, const std::string& path) {
    const size_t imageSize = image.stride() * static_cast<size_t>(image.height);
    // The rows must match the size the header will declare, or a reader would run past the pixels
    // or misplace them.
    if (image.width <= 0 || image.height <= 0 || image.rows.size() != imageSize) return false;

    // Fields not set below stay zero, which in a BMP means, among others, no compression and no
    // palette.
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, static_cast<uint32_t>(imageSize + 54));
    put32(header + 10, 54);  // pixels start right after both headers
    put32(header + 14, 40);
    put32(header + 18, static_cast<uint32_t>(image.width));
    // A positive height tells readers that the bottom row comes first.
    put32(header + 22, static_cast<uint32_t>(image.height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 34, static_cast<uint32_t>(imageSize));

    platform::ExclusiveFile file;
    if (file.create(path) != platform::CreateResult::Created) return false;
    const bool written = file.write(header, sizeof header) && file.write(image.rows.data(), imageSize);
    // close() stands first so that it runs after a failed write too, and its own failure counts as
    // well.
    return file.close() && written;
}

BottomUpBgrImage bottomUpBgrFromArgb(const uint32_t* pixels, int width, int height) {
    BottomUpBgrImage image;
    if (pixels == nullptr || width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    const size_t stride = image.stride();
    // Zero-filling also sets the padding: a row of 3 pixels has 9 colour bytes and 3 zero bytes, a
    // stride of 12.
    image.rows.assign(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // With a height of 2, source row 0 lands in stored row 1 and source row 1 in stored row 0.
        uint8_t* row = image.rows.data() + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            row[3 * x + 0] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    return image;
}

}  // namespace korven::feedback
