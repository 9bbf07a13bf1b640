// A picture a window test read back from a window: 0x00RRGGBB pixels, top-down, with a
// look-up in the editor's base units and a PNG for a human look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_writer.h"

namespace korven::testing {

struct Rgb {
    int r, g, b;
};

struct Picture {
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

}  // namespace korven::testing
