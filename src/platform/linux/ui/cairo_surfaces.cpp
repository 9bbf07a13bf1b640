#include "platform/linux/ui/cairo_surfaces.h"

#include "common/base_size.h"
#include "platform/linux/ui/cairo_canvas.h"

namespace korven::platform {
namespace {

cairo_surface_t* surfaceOf(const editor::Layer& layer) { return static_cast<const CairoLayer&>(layer).surface(); }

void copyArea(const editor::Layer& from, editor::Layer& to, editor::Rect area) {
    cairo_t* cr = cairo_create(surfaceOf(to));
    // SOURCE replaces the target's pixels, alpha included; Cairo's default, OVER, would blend
    // translucent ones with the old picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surfaceOf(from), 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

}  // namespace

CairoLayer::CairoLayer(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), width_(width), height_(height) {}

CairoLayer::~CairoLayer() { cairo_surface_destroy(surface_); }

bool CairoLayer::readPixels(std::vector<uint32_t>& argb) const {
    argb.clear();
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    argb.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) argb[static_cast<size_t>(y) * width_ + x] = row[x];
    }
    return true;
}

std::unique_ptr<editor::Layer> CairoViewSurfaces::createLayer(int width, int height) {
    return std::make_unique<CairoLayer>(width, height);
}

std::unique_ptr<editor::Canvas> CairoViewSurfaces::canvasOn(editor::Layer& layer) {
    return std::make_unique<CairoCanvas>(surfaceOf(layer), layer.width() / static_cast<double>(kBaseWidth),
                                         layer.height() / static_cast<double>(kBaseHeight));
}

void CairoViewSurfaces::copyLayer(const editor::Layer& from, editor::Layer& to) {
    copyArea(from, to, {0, 0, to.width(), to.height()});
}

void CairoViewSurfaces::copyLayerArea(const editor::Layer& from, editor::Layer& to, editor::Rect area) {
    copyArea(from, to, area);
}

}  // namespace korven::platform
