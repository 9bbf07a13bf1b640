// Surfaces of one paint of the X11 editor: the Cairo layers and canvases of the
// off-screen surfaces (so frames are redrawn only where they changed), with the frame
// copied onto the window through a Cairo surface of the window.
#pragma once

#include <cairo/cairo.h>

#include "native/x11/cairo_surfaces.h"

namespace korven::platform {

class X11PaintSurfaces : public CairoViewSurfaces {
public:
    explicit X11PaintSurfaces(cairo_surface_t* window) : window_(window) {}
    void present(const draw::Layer& frame, editor::Rect area) override;

private:
    cairo_surface_t* window_;
};

}  // namespace korven::platform
