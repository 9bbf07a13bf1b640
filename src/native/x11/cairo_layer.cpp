/*
 * Copies a layer's Cairo pixels row by row into a tightly packed vector, which stays empty when
 * the surface is in error or has no data.
 */
#include "native/x11/cairo_layer.h"

namespace korven::platform {

bool CairoLayer::readPixels(std::vector<uint32_t>& argb) const {
    argb.clear();
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr) return false;
    const int w = width(), h = height(), stride = cairo_image_surface_get_stride(surface);
    argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Rows lie stride bytes apart, which Cairo may choose larger than w * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) argb[static_cast<size_t>(y) * w + x] = row[x];
    }
    return true;
}

}  // namespace korven::platform
