// A canvas that draws nothing and remembers every call with its exact geometry,
// colours and texts, so that tests can check what a paint would draw.
#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"

namespace korven::editor {

// Holds one drawing call in a flat record shared by all kinds, where kind tells which fields carry
// meaning and the rest stay at their defaults. RecordingCanvas appends such records to its own
// list, or to a list handed to it as a sink. RecordingBitmap owns a list of that sort, so drawing
// into a bitmap is kept apart from the drawing of the canvas that shows it. A test that wants the
// content of a bitmap must therefore read the bitmap's list.
struct DrawOp {
    enum Kind {
        FillPath, StrokePath, FillRect, StrokeRect, FillEllipse, StrokeEllipse, Line, Arc, Polyline, Text,
        DrawBitmap, Save, Restore, Clip
    };
    Kind kind = FillRect;
    draw::Path path;
    draw::RectF rect;  // rectangle, ellipse or arc box, text layout, clip, bitmap destination
    draw::PointF from, to;
    // Both are in degrees and are set for arcs alone.
    float start = 0.0f, sweep = 0.0f;
    std::vector<draw::PointF> points;
    draw::Brush brush;
    draw::Pen pen;
    std::u16string text;
    draw::Font font;
    // While this is false, format holds just its defaults and says nothing about the call.
    bool hasFormat = false;
    draw::TextFormat format;
    int bitmapWidth = 0, bitmapHeight = 0;
    bool highQuality = false;
};

// Has a size but no pixels. The list is public because a canvas made for this bitmap writes to it
// through a pointer.
class RecordingBitmap : public draw::Bitmap {
public:
    RecordingBitmap(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::vector<DrawOp> ops;  // what was drawn into it

private:
    int w_, h_;
};

class RecordingCanvas : public draw::Canvas {
public:
    RecordingCanvas() = default;
    // The list is borrowed, so it must outlive the canvas. A null pointer makes the canvas use its
    // own list.
    explicit RecordingCanvas(std::vector<DrawOp>* sink) : sink_(sink) {}

    std::vector<DrawOp> ops;  // when no sink was given

    void fillPath(const draw::Path& path, const draw::Brush& brush) override;
    void strokePath(const draw::Path& path, const draw::Pen& pen) override;
    void fillRect(draw::RectF rect, const draw::Brush& brush) override;
    void strokeRect(draw::RectF rect, const draw::Pen& pen) override;
    void fillEllipse(draw::RectF box, const draw::Brush& brush) override;
    void strokeEllipse(draw::RectF box, const draw::Pen& pen) override;
    void drawLine(draw::PointF from, draw::PointF to, const draw::Pen& pen) override;
    void drawArc(draw::RectF box, float startDegrees, float sweepDegrees, const draw::Pen& pen) override;
    void drawPolyline(const std::vector<draw::PointF>& points, const draw::Pen& pen) override;
    void drawText(const std::u16string& text, const draw::Font& font, draw::RectF layout, const draw::TextFormat* format,
                  const draw::Brush& brush) override;
    draw::RectF measureText(const std::u16string& text, const draw::Font& font) override;
    void save() override;
    void restore() override;
    void intersectClip(draw::RectF rect) override;
    std::unique_ptr<draw::Bitmap> createBitmap(int width, int height) override;
    std::unique_ptr<draw::Canvas> bitmapCanvas(draw::Bitmap& bitmap) override;
    void drawBitmap(const draw::Bitmap& bitmap, draw::RectF dest, bool highQuality) override;

    // Counts the createBitmap calls on this canvas alone; a canvas made for a bitmap starts again
    // at 0.
    int bitmapsCreated = 0;

private:
    DrawOp& push(DrawOp::Kind kind);
    // When this is set, ops stays empty, as push picks one list or the other.
    std::vector<DrawOp>* sink_ = nullptr;
};

}  // namespace korven::editor
