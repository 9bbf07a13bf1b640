// The editor view's surfaces on Cairo, off-screen: image layers, canvases that scale the
// base canvas onto them, layers copied whole or in part, and frames presented nowhere
// (benchmarks and picture tests read the frame layer itself).
#pragma once

#include <cairo/cairo.h>

#include <memory>

#include "editor/editor_view.h"

namespace korven::platform {

class CairoViewSurfaces : public editor::ViewSurfaces {
public:
    std::unique_ptr<draw::Layer> createLayer(int width, int height) override;
    std::unique_ptr<draw::Canvas> canvasOn(draw::Layer& layer) override;
    void copyLayer(const draw::Layer& from, draw::Layer& to) override;
    bool copiesLayerAreas() const override { return true; }
    void copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) override;
    void present(const draw::Layer&, editor::Rect) override {}
};

}  // namespace korven::platform
