/*
 * Turns each drawing call into a DrawOp at the end of a list, in call order, and paints nothing.
 * The drawing methods get a fresh record from push and fill in the fields their kind uses; the
 * others keep their defaults. The list is the canvas's own or, for a canvas made by bitmapCanvas,
 * the one inside the bitmap.
 */
#include "recording_canvas.h"

namespace korven::editor {

using namespace korven::draw;

// The reference points into the vector, so it holds only until the next push, which may move the
// elements. Callers fill the record at once.
DrawOp& RecordingCanvas::push(DrawOp::Kind kind) {
    std::vector<DrawOp>& list = sink_ ? *sink_ : ops;
    list.emplace_back();
    list.back().kind = kind;
    return list.back();
}

void RecordingCanvas::fillPath(const Path& path, const Brush& brush) {
    DrawOp& op = push(DrawOp::FillPath);
    op.path = path;
    op.brush = brush;
}

void RecordingCanvas::strokePath(const Path& path, const Pen& pen) {
    DrawOp& op = push(DrawOp::StrokePath);
    op.path = path;
    op.pen = pen;
}

void RecordingCanvas::fillRect(RectF rect, const Brush& brush) {
    DrawOp& op = push(DrawOp::FillRect);
    op.rect = rect;
    op.brush = brush;
}

void RecordingCanvas::strokeRect(RectF rect, const Pen& pen) {
    DrawOp& op = push(DrawOp::StrokeRect);
    op.rect = rect;
    op.pen = pen;
}

void RecordingCanvas::fillEllipse(RectF box, const Brush& brush) {
    DrawOp& op = push(DrawOp::FillEllipse);
    op.rect = box;
    op.brush = brush;
}

void RecordingCanvas::strokeEllipse(RectF box, const Pen& pen) {
    DrawOp& op = push(DrawOp::StrokeEllipse);
    op.rect = box;
    op.pen = pen;
}

void RecordingCanvas::drawLine(PointF from, PointF to, const Pen& pen) {
    DrawOp& op = push(DrawOp::Line);
    op.from = from;
    op.to = to;
    op.pen = pen;
}

void RecordingCanvas::drawArc(RectF box, float startDegrees, float sweepDegrees, const Pen& pen) {
    DrawOp& op = push(DrawOp::Arc);
    op.rect = box;
    op.start = startDegrees;
    op.sweep = sweepDegrees;
    op.pen = pen;
}

void RecordingCanvas::drawPolyline(const std::vector<PointF>& points, const Pen& pen) {
    DrawOp& op = push(DrawOp::Polyline);
    op.points = points;
    op.pen = pen;
}

void RecordingCanvas::drawText(const std::u16string& text, const Font& font, RectF layout, const TextFormat* format,
                               const Brush& brush) {
    DrawOp& op = push(DrawOp::Text);
    op.text = text;
    op.font = font;
    op.rect = layout;
    // The format may be null, so its presence is recorded apart and the pointer is followed only
    // when set.
    op.hasFormat = format != nullptr;
    if (format) op.format = *format;
    op.brush = brush;
}

// Measuring leaves no record. Five characters at size 10 give a width of 0.6 * 10 * 5 = 30 and a
// height of 13; a character outside the basic plane counts twice, as size() counts UTF-16 units.
RectF RecordingCanvas::measureText(const std::u16string& text, const Font& font) {
    // A fixed advance per character: enough for layout arithmetic to be checked.
    return {0, 0, 0.6f * font.size * static_cast<float>(text.size()), 1.3f * font.size};
}

// These are marks in the list and no state is kept, so a test has to pair them itself.
void RecordingCanvas::save() { push(DrawOp::Save); }
void RecordingCanvas::restore() { push(DrawOp::Restore); }

// The rectangle is recorded as passed, neither combined with earlier clips nor applied to later
// calls.
void RecordingCanvas::intersectClip(RectF rect) { push(DrawOp::Clip).rect = rect; }

std::unique_ptr<Bitmap> RecordingCanvas::createBitmap(int width, int height) {
    ++bitmapsCreated;
    return std::make_unique<RecordingBitmap>(width, height);
}

// A bitmap of another class has no list to record into and gives null. Otherwise the new canvas
// appends straight to the bitmap's list, so the bitmap must outlive it, and a second canvas on the
// same bitmap continues after the first one's records.
std::unique_ptr<Canvas> RecordingCanvas::bitmapCanvas(Bitmap& bitmap) {
    auto* target = dynamic_cast<RecordingBitmap*>(&bitmap);
    if (!target) return nullptr;
    return std::make_unique<RecordingCanvas>(&target->ops);
}

// Only the size of the source is noted; what was drawn into it stays in its own list.
void RecordingCanvas::drawBitmap(const Bitmap& bitmap, RectF dest, bool highQuality) {
    DrawOp& op = push(DrawOp::DrawBitmap);
    op.rect = dest;
    op.bitmapWidth = bitmap.width();
    op.bitmapHeight = bitmap.height();
    op.highQuality = highQuality;
}

}  // namespace korven::editor
