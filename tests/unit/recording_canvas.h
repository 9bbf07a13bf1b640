// A canvas that draws nothing and remembers every call with its exact geometry,
// colours and texts, so that tests can check what a paint would draw.
#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"

namespace korven::editor {

struct DrawOp {
    enum Kind {
        FillPath, StrokePath, FillRect, StrokeRect, FillEllipse, StrokeEllipse, Line, Arc, Polyline, Text,
        DrawBitmap, Save, Restore, Clip
    };
    Kind kind = FillRect;
    Path path;
    RectF rect;  // rectangle, ellipse or arc box, text layout, clip, bitmap destination
    PointF from, to;
    float start = 0.0f, sweep = 0.0f;
    std::vector<PointF> points;
    Brush brush;
    Pen pen;
    std::u16string text;
    Font font;
    bool hasFormat = false;
    TextFormat format;
    int bitmapWidth = 0, bitmapHeight = 0;
    bool highQuality = false;
};

class RecordingBitmap : public Bitmap {
public:
    RecordingBitmap(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    std::vector<DrawOp> ops;  // what was drawn into it

private:
    int w_, h_;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas() = default;
    explicit RecordingCanvas(std::vector<DrawOp>* sink) : sink_(sink) {}

    std::vector<DrawOp> ops;  // when no sink was given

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

    int bitmapsCreated = 0;

private:
    DrawOp& push(DrawOp::Kind kind);
    std::vector<DrawOp>* sink_ = nullptr;
};

}  // namespace korven::editor
