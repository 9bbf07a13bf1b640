#include "platform/linux/ui/x11_paint_surfaces.h"

#include "common/base_size.h"
#include "platform/linux/ui/cairo_canvas.h"
#include "platform/linux/ui/cairo_layer.h"

namespace korven::platform {
namespace {

cairo_surface_t* surfaceOf(const editor::Layer& layer) { return static_cast<const CairoLayer&>(layer).surface; }

// Copies area of from onto to, pixels as they are (no blending with what was there).
void copyArea(cairo_surface_t* from, cairo_surface_t* to, editor::Rect area) {
    cairo_t* cr = cairo_create(to);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace

std::unique_ptr<editor::Layer> X11PaintSurfaces::createLayer(int width, int height) {
    return std::make_unique<CairoLayer>(width, height);
}

std::unique_ptr<editor::Canvas> X11PaintSurfaces::canvasOn(editor::Layer& layer) {
    return std::make_unique<CairoCanvas>(surfaceOf(layer), layer.width() / static_cast<double>(kBaseWidth),
                                         layer.height() / static_cast<double>(kBaseHeight));
}

void X11PaintSurfaces::copyLayer(const editor::Layer& from, editor::Layer& to) {
    copyArea(surfaceOf(from), surfaceOf(to), {0, 0, to.width(), to.height()});
}

void X11PaintSurfaces::present(const editor::Layer& frame, editor::Rect area) {
    copyArea(surfaceOf(frame), window_, area);
    cairo_surface_flush(window_);
}

}  // namespace korven::platform
