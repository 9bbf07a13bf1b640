// The drawing vocabulary of the editor. Painting code draws through Canvas only; the
// backends (GDI+ on Windows, Cairo for off-screen renders, a recorder for tests) map
// each call one-to-one onto their own library. Coordinates are base units; a canvas made
// for a window or layer already carries the world transform to its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/surfaces.h"

namespace korven::draw {

using Argb = uint32_t;  // 0xAARRGGBB

constexpr Argb withAlpha(Argb colour, uint32_t alpha) { return (alpha << 24) | (colour & 0x00FFFFFFu); }

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

enum class BrushKind { None, Solid, Linear, PathGradient };

// Solid colour; linear gradient from p1 (colour c1) to p2 (c2); or a path gradient over
// an ellipse with centre colour c1 and one surround colour c2.
struct Brush {
    BrushKind kind = BrushKind::None;
    Argb c1 = 0;
    Argb c2 = 0;
    PointF p1, p2;
    RectF ellipse;

    static Brush solid(Argb colour) { return Brush{BrushKind::Solid, colour, colour, {}, {}, {}}; }
    static Brush linear(PointF from, PointF to, Argb fromColour, Argb toColour) {
        return Brush{BrushKind::Linear, fromColour, toColour, from, to, {}};
    }
    static Brush pathGradient(RectF ellipse, Argb centre, Argb surround) {
        return Brush{BrushKind::PathGradient, centre, surround, {}, {}, ellipse};
    }
};

struct Pen {
    Brush brush;
    float width = 1.0f;
    bool roundCaps = false;  // round start and end caps

    static Pen solid(Argb colour, float width, bool roundCaps = false) {
        return Pen{Brush::solid(colour), width, roundCaps};
    }
};

// A path of figures: rectangles, ellipses, and connected arcs closed by CloseFigure.
struct PathElement {
    enum Kind { Rectangle, Ellipse, Arc, CloseFigure };
    Kind kind = Rectangle;
    RectF box;  // the rectangle, or the ellipse / arc's bounding box
    float start = 0.0f;  // arcs: degrees, 0 to the right, clockwise on screen
    float sweep = 0.0f;
};

struct Path {
    std::vector<PathElement> elements;
    void addRect(RectF r) { elements.push_back({PathElement::Rectangle, r, 0, 0}); }
    void addEllipse(RectF r) { elements.push_back({PathElement::Ellipse, r, 0, 0}); }
    void addArc(RectF box, float start, float sweep) { elements.push_back({PathElement::Arc, box, start, sweep}); }
    void closeFigure() { elements.push_back({PathElement::CloseFigure, {}, 0, 0}); }
};

struct Font {
    const char* family = "Segoe UI";  // falls back to the system sans-serif when missing
    float size = 10.0f;  // pixels of the base canvas
    bool bold = false;
};

enum class Align { Near, Center, Far };

struct TextFormat {
    Align horizontal = Align::Near;
    Align vertical = Align::Near;
    bool ellipsis = false;  // trim with an ellipsis character
    bool noWrap = false;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void fillPath(const Path& path, const Brush& brush) = 0;
    virtual void strokePath(const Path& path, const Pen& pen) = 0;
    virtual void fillRect(RectF rect, const Brush& brush) = 0;
    virtual void strokeRect(RectF rect, const Pen& pen) = 0;
    virtual void fillEllipse(RectF box, const Brush& brush) = 0;
    virtual void strokeEllipse(RectF box, const Pen& pen) = 0;
    virtual void drawLine(PointF from, PointF to, const Pen& pen) = 0;
    virtual void drawArc(RectF box, float startDegrees, float sweepDegrees, const Pen& pen) = 0;
    virtual void drawPolyline(const std::vector<PointF>& points, const Pen& pen) = 0;

    // With no format the layout's top-left is the text's top-left; a zero-sized layout
    // is a point. Text is drawn in full.
    virtual void drawText(const std::u16string& text, const Font& font, RectF layout, const TextFormat* format,
                          const Brush& brush) = 0;
    // Bounding box of the text laid out at the origin with no size limit.
    virtual RectF measureText(const std::u16string& text, const Font& font) = 0;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void intersectClip(RectF rect) = 0;

    // Bitmaps in 32-bit premultiplied ARGB, cleared to transparent.
    virtual std::unique_ptr<Bitmap> createBitmap(int width, int height) = 0;
    // A canvas on a bitmap (no world transform), high-quality smoothing and pixel offset.
    virtual std::unique_ptr<Canvas> bitmapCanvas(Bitmap& bitmap) = 0;
    // Draws a bitmap scaled into dest; highQuality asks for bicubic interpolation.
    virtual void drawBitmap(const Bitmap& bitmap, RectF dest, bool highQuality = false) = 0;
};

// Text for the canvas: each byte widened to one UTF-16 unit.
std::u16string widen(const std::string& text);
std::u16string widen(const char* text);
// UTF-8 text for the canvas; each byte of a broken sequence becomes U+FFFD.
std::u16string widenUtf8(const std::string& text);

}  // namespace korven::draw
