// Screenshots as plain BMP files: 24 bits per pixel, bottom-up, no palette.
#pragma once

#include <cstdint>
#include <string>

#include "platform/frame_pixels.h"

namespace korven::feedback {

// Writes the 14-byte file header, the 40-byte info header and the rows. False when the
// image is empty or the file cannot be written.
bool saveBitmapFile(const platform::BottomUpBgrImage& image, const std::string& path);

// Top-down 0xAARRGGBB pixels (a Cairo or GDI 32-bit frame) as a BMP picture; alpha dropped.
platform::BottomUpBgrImage bottomUpBgrFromArgb(const uint32_t* pixels, int width, int height);

}  // namespace korven::feedback
