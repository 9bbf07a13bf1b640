// Pixel surfaces the editor keeps between paints: cached knob faces and the two
// off-screen layers. Each backend supplies its own kind; the editor only holds them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace korven::draw {

class Bitmap {
public:
    virtual ~Bitmap() = default;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;
};

// An off-screen layer of the window (memory device context and its bitmap on Win32).
class Layer {
public:
    virtual ~Layer() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The layer's pixels as 0xAARRGGBB, row by row from the top; false when it has none.
    virtual bool readPixels(std::vector<uint32_t>& argb) const = 0;
};

// Pre-rendered knob faces by radius (10..72).
using KnobFaceCache = std::map<int, std::unique_ptr<Bitmap>>;

}  // namespace korven::draw
