// Surfaces of one paint of the X11 editor: Cairo image layers, Cairo canvases on them,
// and the frame copied onto the window through a Cairo surface of the window.
#pragma once

#include <cairo/cairo.h>

#include "editor/editor_view.h"

namespace korven::platform {

class X11PaintSurfaces : public editor::ViewSurfaces {
public:
    explicit X11PaintSurfaces(cairo_surface_t* window) : window_(window) {}
    std::unique_ptr<editor::Layer> createLayer(int width, int height) override;
    std::unique_ptr<editor::Canvas> canvasOn(editor::Layer& layer) override;
    void copyLayer(const editor::Layer& from, editor::Layer& to) override;
    void present(const editor::Layer& frame, editor::Rect area) override;

private:
    cairo_surface_t* window_;
};

}  // namespace korven::platform
