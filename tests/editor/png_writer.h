// A minimal PNG writer for screenshots: 8-bit RGB, uncompressed deflate blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korven::testing {

// rgb holds width * height * 3 bytes, rows top to bottom.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace korven::testing
