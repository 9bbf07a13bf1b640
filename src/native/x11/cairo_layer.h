// The editor's off-screen layers on Linux: Cairo image surfaces, 0xAARRGGBB pixels.
#pragma once

#include <cairo/cairo.h>

#include <vector>

#include "draw/surfaces.h"

namespace korven::platform {

class CairoLayer : public draw::Layer {
public:
    CairoLayer(int width, int height) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}
    ~CairoLayer() override { cairo_surface_destroy(surface); }
    CairoLayer(const CairoLayer&) = delete;
    CairoLayer& operator=(const CairoLayer&) = delete;

    int width() const override { return cairo_image_surface_get_width(surface); }
    int height() const override { return cairo_image_surface_get_height(surface); }
    bool readPixels(std::vector<uint32_t>& argb) const override;

    cairo_surface_t* surface;  // an error surface (size 0) when Cairo could not make it
};

}  // namespace korven::platform
