// The editor's canvas on GDI+: each call maps onto the GDI+ call of the same name.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"

namespace korven::platform {

class GdiplusBitmap : public draw::Bitmap {
public:
    GdiplusBitmap(int w, int h) : bitmap(new Gdiplus::Bitmap(w, h, PixelFormat32bppPARGB)) {}
    int width() const override { return static_cast<int>(bitmap->GetWidth()); }
    int height() const override { return static_cast<int>(bitmap->GetHeight()); }
    std::unique_ptr<Gdiplus::Bitmap> bitmap;
};

class GdiplusCanvas : public draw::Canvas {
public:
    // A canvas on a device context whose client is width x height pixels: the base
    // canvas is scaled onto it.
    GdiplusCanvas(HDC dc, int width, int height);
    // A canvas on a bitmap, high quality, cleared to transparent.
    explicit GdiplusCanvas(Gdiplus::Bitmap& bitmap);
    ~GdiplusCanvas() override;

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

    Gdiplus::Status lastStatus = Gdiplus::Ok;  // recorded, never acted upon

private:
    void record(Gdiplus::Status status) {
        if (status != Gdiplus::Ok) lastStatus = status;
    }
    // Fonts live for one paint: made on first use, deleted with the canvas.
    Gdiplus::Font* font(const draw::Font& font);
    struct CachedFont {
        std::string family;
        float size;
        bool bold;
        std::unique_ptr<Gdiplus::Font> font;
    };
    std::vector<CachedFont> fonts_;
    std::unique_ptr<Gdiplus::Graphics> graphics_;
    std::vector<Gdiplus::GraphicsState> states_;
};

// "Segoe UI" when installed, else the system's sans-serif family (or any installed
// sans-serif when the system names none). Null only when no font can be made at all.
std::unique_ptr<Gdiplus::Font> createFont(const draw::Font& font);

}  // namespace korven::platform
