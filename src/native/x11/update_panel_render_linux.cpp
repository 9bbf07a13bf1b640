/*
 * Paints the update panel on a temporary image surface sized from the panel's scale, then copies
 * its pixels out without alpha. The same scale goes to the canvas, so the picture and the surface
 * agree in size.
 */
#include <cairo/cairo.h>

#include "native/x11/cairo_canvas.h"
#include "native/x11/update_panel_render.h"

namespace korven::platform {

bool renderUpdatePanelImage(const KorvenUpdateShield::UpdatePanelState& panel, int& width, int& height,
                            std::vector<uint32_t>& pixels, const std::string& pngPath) {
    // Both sizes are set before the surface is made, so they are filled in even when false is
    // returned; pixels is left untouched in that case.
    width = KorvenUpdateShield::panelPixelWidth(panel.scale);
    height = KorvenUpdateShield::panelPixelHeight(panel.scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    {
        CairoCanvas canvas(surface, panel.scale, panel.scale);
        KorvenUpdateShield::paintUpdatePanel(canvas, panel);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // Clears the alpha byte, so an opaque 0xFF336699 is stored as 0x00336699.
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFFu;
    }
    bool ok = true;
    if (!pngPath.empty()) ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace korven::platform
