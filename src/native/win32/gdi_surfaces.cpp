/*
 * Provides the off-screen layers that the view draws on and copies finished pixels between them
 * and to the window. A paint makes layers compatible with its device context, draws through a
 * canvas over a layer's memory context, and presents an area. Copies use the same coordinates on
 * both sides, without scaling.
 */
#include "native/win32/gdi_surfaces.h"

#include "native/win32/gdiplus_canvas.h"

namespace korven::platform {
namespace {

// The cast is unchecked, so only layers from createLayer may be passed in.
const BackBuffer& backBuffer(const draw::Layer& layer) { return static_cast<const BackBuffer&>(layer); }

}  // namespace

BackBuffer::BackBuffer(HDC paintDC, int width, int height) : width_(width), height_(height) {
    memoryDC = CreateCompatibleDC(paintDC);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, the order readPixels hands out.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = CreateDIBSection(paintDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memoryDC && bitmap) previousBitmap = SelectObject(memoryDC, bitmap);
}

BackBuffer::~BackBuffer() {
    // A bitmap cannot be deleted while selected, so the old one goes back first.
    if (memoryDC != nullptr && previousBitmap) SelectObject(memoryDC, previousBitmap);
    // The bitmap may exist even when the context could not be made.
    if (bitmap) DeleteObject(bitmap);
    if (memoryDC != nullptr) DeleteDC(memoryDC);
}

bool BackBuffer::readPixels(std::vector<uint32_t>& argb) const {
    argb.clear();
    if (bits == nullptr) return false;
    // GDI batches its calls; without the flush, late drawing could be absent from the pixels.
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so width times height covers the bitmap.
    argb.assign(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_));
    return true;
}

std::unique_ptr<draw::Layer> PaintSurfaces::createLayer(int width, int height) {
    return std::make_unique<BackBuffer>(paintDC_, width, height);
}

std::unique_ptr<draw::Canvas> PaintSurfaces::canvasOn(draw::Layer& layer) {
    return std::make_unique<GdiplusCanvas>(backBuffer(layer).memoryDC, layer.width(), layer.height());
}

void PaintSurfaces::copyLayer(const draw::Layer& from, draw::Layer& to) {
    BitBlt(backBuffer(to).memoryDC, 0, 0, to.width(), to.height(), backBuffer(from).memoryDC, 0, 0, SRCCOPY);
}

void PaintSurfaces::copyLayerArea(const draw::Layer& from, draw::Layer& to, editor::Rect area) {
    BitBlt(backBuffer(to).memoryDC, area.left, area.top, area.width(), area.height(), backBuffer(from).memoryDC,
           area.left, area.top, SRCCOPY);
}

void PaintSurfaces::present(const draw::Layer& frame, editor::Rect area) {
    BitBlt(paintDC_, area.left, area.top, area.width(), area.height(), backBuffer(frame).memoryDC, area.left, area.top,
           SRCCOPY);
}

}  // namespace korven::platform
