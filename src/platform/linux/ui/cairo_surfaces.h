// The editor view's surfaces on Cairo: layers are image surfaces, canvases scale the base
// canvas onto them, and layers are copied whole or in part. Where a frame goes when it is
// presented is the window's business (off-screen renders and benchmarks present nowhere).
#pragma once

#include <cairo/cairo.h>

#include <memory>
#include <vector>

#include "editor/editor_view.h"

namespace korven::platform {

class CairoLayer : public editor::Layer {
public:
    CairoLayer(int width, int height);
    ~CairoLayer() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool readPixels(std::vector<uint32_t>& argb) const override;
    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
    int width_, height_;
};

class CairoViewSurfaces : public editor::ViewSurfaces {
public:
    std::unique_ptr<editor::Layer> createLayer(int width, int height) override;
    std::unique_ptr<editor::Canvas> canvasOn(editor::Layer& layer) override;
    void copyLayer(const editor::Layer& from, editor::Layer& to) override;
    bool copiesLayerAreas() const override { return true; }
    void copyLayerArea(const editor::Layer& from, editor::Layer& to, editor::Rect area) override;
    void present(const editor::Layer&, editor::Rect) override {}
};

}  // namespace korven::platform
