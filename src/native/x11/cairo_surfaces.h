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
    std::unique_ptr<editor::Layer> createLayer(int width, int height) override;
    std::unique_ptr<editor::Canvas> canvasOn(editor::Layer& layer) override;
    void copyLayer(const editor::Layer& from, editor::Layer& to) override;
    bool copiesLayerAreas() const override { return true; }
    void copyLayerArea(const editor::Layer& from, editor::Layer& to, editor::Rect area) override;
    void present(const editor::Layer&, editor::Rect) override {}
};

}  // namespace korven::platform
