// The editor's canvas on Cairo, for off-screen renders on Linux.
#pragma once

#include <cairo/cairo.h>

#include <memory>

#include "draw/canvas.h"

namespace korven::platform {

// The surface lives exactly as long as the bitmap. Code that keeps the raw pointer longer must
// take its own Cairo reference, as cairo_create does for the surface it draws on.
class CairoBitmap : public draw::Bitmap {
public:
    // cairo_image_surface_create never returns null. A refused size gives an error surface
    // instead, so the pointer can be passed to Cairo and destroyed as usual.
    CairoBitmap(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~CairoBitmap() override { cairo_surface_destroy(surface); }
    // Asked of Cairo rather than stored, so a bitmap that could not be made reports 0 and not the
    // size requested.
    int width() const override { return cairo_image_surface_get_width(surface); }
    int height() const override { return cairo_image_surface_get_height(surface); }
    cairo_surface_t* surface;
};

// Callers draw in base units and leave the pixel size to the scale: at 2.0, a rectangle 10 units
// wide covers 20 pixels.
class CairoCanvas : public draw::Canvas {
public:
    // A canvas on an image surface; scale maps base units to its pixels.
    CairoCanvas(cairo_surface_t* surface, double scaleX, double scaleY);
    ~CairoCanvas() override;

    void fillPath(const draw::Path& path, const draw::Brush& brush) override;
    void strokePath(const draw::Path& path, const draw::Pen& pen) override;
    void fillRect(draw::RectF rect, const draw::Brush& brush) override;
    void strokeRect(draw::RectF rect, const draw::Pen& pen) override;
    void fillEllipse(draw::RectF box, const draw::Brush& brush) override;
    void strokeEllipse(draw::RectF box, const draw::Pen& pen) override;
    void drawLine(draw::PointF from, draw::PointF to, const draw::Pen& pen) override;
    void drawArc(draw::RectF box, float startDegrees, float sweepDegrees, const draw::Pen& pen) override;
    void drawPolyline(const std::vector<draw::PointF>& points, const draw::Pen& pen) override;
    void drawText(const std::u16string& text, const draw::Font& font, draw::RectF layout,
                  const draw::TextFormat* format, const draw::Brush& brush) override;
    draw::RectF measureText(const std::u16string& text, const draw::Font& font) override;
    void save() override;
    void restore() override;
    void intersectClip(draw::RectF rect) override;
    std::unique_ptr<draw::Bitmap> createBitmap(int width, int height) override;
    std::unique_ptr<draw::Canvas> bitmapCanvas(draw::Bitmap& bitmap) override;
    void drawBitmap(const draw::Bitmap& bitmap, draw::RectF dest, bool highQuality) override;

private:
    void setSource(const draw::Brush& brush);
    bool fillKeptGradient(const draw::Path& path, const draw::Brush& brush);
    void setPen(const draw::Pen& pen);
    // The face for text in font (a stand-in family where the named one is missing).
    void selectFont(const draw::Font& font, const std::u16string& text);
    // A Cairo context keeps its source, line style, font, transform and clip from one call to the
    // next, so whatever one method sets here stays in force for later drawing until it is changed.
    cairo_t* cr_;
};

}  // namespace korven::platform
