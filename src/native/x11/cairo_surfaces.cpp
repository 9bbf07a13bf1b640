/*
 * Makes Cairo layers, opens scaled canvases on them and copies pixels between them. Both copy
 * calls go through one helper, which works in layer pixels, while the canvases take base units.
 */
#include "native/x11/cairo_surfaces.h"

#include "common/base_size.h"
#include "native/x11/cairo_canvas.h"
#include "native/x11/cairo_layer.h"

namespace korven::platform {
namespace {

// The cast is unchecked, so only layers from createLayer may be passed in.
cairo_surface_t* surfaceOf(const draw::Layer& layer) { return static_cast<const CairoLayer&>(layer).surface; }

void copyArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) {
    cairo_t* cr = cairo_create(surfaceOf(to));
    // SOURCE replaces the target's pixels, alpha included. With Cairo's default operator, old
    // content would show through wherever the copied layer is transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surfaceOf(from), 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace

std::unique_ptr<draw::Layer> CairoViewSurfaces::createLayer(int width, int height) {
    return std::make_unique<CairoLayer>(width, height);
}

std::unique_ptr<draw::Canvas> CairoViewSurfaces::canvasOn(draw::Layer& layer) {
    // A layer twice kBaseWidth wide gets a horizontal scale of 2.0. The casts keep the division
    // from truncating.
    return std::make_unique<CairoCanvas>(surfaceOf(layer), layer.width() / static_cast<double>(kBaseWidth),
                                         layer.height() / static_cast<double>(kBaseHeight));
}

void CairoViewSurfaces::copyLayer(const draw::Layer& from, draw::Layer& to) {
    copyArea(from, to, {0, 0, to.width(), to.height()});
}

void CairoViewSurfaces::copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) {
    copyArea(from, to, area);
}

}  // namespace korven::platform
