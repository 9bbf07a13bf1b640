// The editor's canvas on Cairo, for off-screen renders on Linux.
#pragma once

#include <cairo/cairo.h>

#include <memory>

#include "draw/canvas.h"

namespace korven::platform {

class CairoBitmap : public editor::Bitmap {
public:
    CairoBitmap(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~CairoBitmap() override { cairo_surface_destroy(surface); }
    int width() const override { return cairo_image_surface_get_width(surface); }
    int height() const override { return cairo_image_surface_get_height(surface); }
    cairo_surface_t* surface;
};

class CairoCanvas : public editor::Canvas {
public:
    // A canvas on an image surface; scale maps base units to its pixels.
    CairoCanvas(cairo_surface_t* surface, double scaleX, double scaleY);
    ~CairoCanvas() override;

    void fillPath(const editor::Path& path, const editor::Brush& brush) override;
    void strokePath(const editor::Path& path, const editor::Pen& pen) override;
    void fillRect(editor::RectF rect, const editor::Brush& brush) override;
    void strokeRect(editor::RectF rect, const editor::Pen& pen) override;
    void fillEllipse(editor::RectF box, const editor::Brush& brush) override;
    void strokeEllipse(editor::RectF box, const editor::Pen& pen) override;
    void drawLine(editor::PointF from, editor::PointF to, const editor::Pen& pen) override;
    void drawArc(editor::RectF box, float startDegrees, float sweepDegrees, const editor::Pen& pen) override;
    void drawPolyline(const std::vector<editor::PointF>& points, const editor::Pen& pen) override;
    void drawText(const std::u16string& text, const editor::Font& font, editor::RectF layout,
                  const editor::TextFormat* format, const editor::Brush& brush) override;
    editor::RectF measureText(const std::u16string& text, const editor::Font& font) override;
    void save() override;
    void restore() override;
    void intersectClip(editor::RectF rect) override;
    std::unique_ptr<editor::Bitmap> createBitmap(int width, int height) override;
    std::unique_ptr<editor::Canvas> bitmapCanvas(editor::Bitmap& bitmap) override;
    void drawBitmap(const editor::Bitmap& bitmap, editor::RectF dest, bool highQuality) override;

private:
    void setSource(const editor::Brush& brush);
    bool fillKeptGradient(const editor::Path& path, const editor::Brush& brush);
    void setPen(const editor::Pen& pen);
    // The face for text in font (a stand-in family where the named one is missing).
    void selectFont(const editor::Font& font, const std::u16string& text);
    cairo_t* cr_;
};

}  // namespace korven::platform
