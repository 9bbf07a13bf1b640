// A frame's drawing calls kept as data: recorded once through the Canvas vocabulary, then
// compared with the previous frame's and replayed onto a real canvas, whole or only where
// the picture changed. Each call carries a fingerprint of everything that decides its
// pixels (arguments and the clip in force) and a rectangle that holds all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/canvas.h"

namespace korven::draw {

struct DisplayOp {
    enum Kind {
        FillPath, StrokePath, FillRect, StrokeRect, FillEllipse, StrokeEllipse, Line, Arc, Polyline, Text,
        DrawBitmap, Save, Restore, Clip
    };
    Kind kind = FillRect;
    Path path;
    RectF rect;  // rectangle, ellipse or arc box, text layout, bitmap destination, clip
    PointF from, to;
    float start = 0.0f, sweep = 0.0f;
    std::vector<PointF> points;
    Brush brush;
    Pen pen;
    std::u16string text;
    std::string fontFamily;
    float fontSize = 0.0f;
    bool fontBold = false;
    bool hasFormat = false;
    TextFormat format;
    const Bitmap* bitmap = nullptr;
    bool highQuality = false;

    uint64_t fingerprint = 0;  // drawing calls only
    RectF bounds;              // base units, inside the clip in force; empty when nothing can show
    bool draws() const { return kind != Save && kind != Restore && kind != Clip; }
};

struct DisplayList {
    std::vector<DisplayOp> ops;

    // Issues every call again.
    void replay(Canvas& target) const;
    // Issues the state calls and the drawing calls whose bounds meet area (base units).
    void replay(Canvas& target, RectF area) const;
};

// A canvas that records into a display list, replacing what it held. Bitmaps and text
// measurement need a real backend: resources() gives one, asked for only when such a
// call comes.
class DisplayListRecorder : public Canvas {
public:
    DisplayListRecorder(DisplayList& out, std::function<Canvas&()> resources);
    ~DisplayListRecorder() override;

    void fillPath(const Path& path, const Brush& brush) override;
    void strokePath(const Path& path, const Pen& pen) override;
    void fillRect(RectF rect, const Brush& brush) override;
    void strokeRect(RectF rect, const Pen& pen) override;
    void fillEllipse(RectF box, const Brush& brush) override;
    void strokeEllipse(RectF box, const Pen& pen) override;
    void drawLine(PointF from, PointF to, const Pen& pen) override;
    void drawArc(RectF box, float startDegrees, float sweepDegrees, const Pen& pen) override;
    void drawPolyline(const std::vector<PointF>& points, const Pen& pen) override;
    void drawText(const std::u16string& text, const Font& font, RectF layout, const TextFormat* format,
                  const Brush& brush) override;
    RectF measureText(const std::u16string& text, const Font& font) override;
    void save() override;
    void restore() override;
    void intersectClip(RectF rect) override;
    std::unique_ptr<Bitmap> createBitmap(int width, int height) override;
    std::unique_ptr<Canvas> bitmapCanvas(Bitmap& bitmap) override;
    void drawBitmap(const Bitmap& bitmap, RectF dest, bool highQuality) override;

private:
    DisplayOp& push(DisplayOp::Kind kind);
    void finish(DisplayOp& op, RectF reach);

    DisplayList& out_;
    size_t used_ = 0;
    std::function<Canvas&()> resources_;
    RectF clip_;  // the clip in force, base units
    std::vector<RectF> saved_;
};

// Rectangle helpers in base units.
RectF unite(RectF a, RectF b);
RectF intersect(RectF a, RectF b);
bool isEmpty(RectF r);

}  // namespace korven::draw
