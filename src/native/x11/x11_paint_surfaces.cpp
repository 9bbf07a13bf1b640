#include "native/x11/x11_paint_surfaces.h"

#include "native/x11/cairo_layer.h"

namespace korven::platform {

void X11PaintSurfaces::present(const draw::Layer& frame, editor::Rect area) {
    // Pixels as they are, no blending with what the window showed.
    cairo_t* cr = cairo_create(window_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, static_cast<const CairoLayer&>(frame).surface, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(window_);
}

}  // namespace korven::platform
