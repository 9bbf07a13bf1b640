// The editor view's surfaces on Win32: back buffers (a memory device context with a
// 32-bit top-down DIB section selected into it), GDI+ canvases on them, and BitBlt
// between them and onto the paint device context.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "editor/editor_view.h"

namespace korven::platform {

class BackBuffer : public draw::Layer {
public:
    BackBuffer(HDC paintDC, int width, int height);
    ~BackBuffer() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool readPixels(std::vector<uint32_t>& argb) const override;

    HDC memoryDC = nullptr;
    void* bits = nullptr;  // top-down 0xAARRGGBB rows
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;

private:
    int width_, height_;
};

// Surfaces of one paint into paintDC.
class PaintSurfaces : public editor::ViewSurfaces {
public:
    explicit PaintSurfaces(HDC paintDC) : paintDC_(paintDC) {}
    std::unique_ptr<draw::Layer> createLayer(int width, int height) override;
    std::unique_ptr<draw::Canvas> canvasOn(draw::Layer& layer) override;
    void copyLayer(const draw::Layer& from, draw::Layer& to) override;
    bool copiesLayerAreas() const override { return true; }
    void copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) override;
    void present(const draw::Layer& frame, editor::Rect area) override;

private:
    HDC paintDC_;
};

}  // namespace korven::platform
