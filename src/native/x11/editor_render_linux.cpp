/*
 * Draws the static layer and then one frame over it on a temporary image surface, and copies the
 * result out as packed pixels. The plugin's knob face cache is swapped out for the drawing and put
 * back afterwards.
 */
#include "native/x11/editor_render.h"

#include "common/base_size.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/frame.h"
#include "native/x11/cairo_canvas.h"

namespace korven::platform {

bool renderEditorImage(editor::EditorPort& plugin, int width, int height, std::vector<uint32_t>& pixels,
                       const std::string& pngPath) {
    pixels.clear();
    if (width < 1 || height < 1) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Faces rendered by another canvas cannot be drawn here: use a cache of our own.
    draw::KnobFaceCache faces;
    // The plugin's own faces wait in the local while it draws with an empty cache. The second swap
    // returns them, and the faces made here go with the local.
    std::swap(faces, plugin.editorState().knobFaceCache);
    {
        CairoCanvas canvas(surface, width / static_cast<double>(kBaseWidth), height / static_cast<double>(kBaseHeight));
        editor::drawStaticLayer(canvas);
        editor::drawFrame(canvas, plugin);
    }
    std::swap(faces, plugin.editorState().knobFaceCache);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // Colours are premultiplied by alpha: white at half opacity reads as 0x80808080.
        for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = row[x];
    }
    bool ok = true;
    // A failed PNG write returns false, but the pixels are already filled.
    if (!pngPath.empty()) ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace korven::platform
