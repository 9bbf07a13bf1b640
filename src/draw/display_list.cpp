/*
 * Records the editor's drawing calls as a list of plain operations and plays them back onto a real
 * canvas, in full or just for one area. A recorder fills the list: each drawing call takes a slot
 * from push, copies its arguments in, and ends in finish, which works out the bounds and a
 * fingerprint under the current clip. The recorder keeps its own clip and stack of saved clips, so
 * save, restore and clip calls must arrive in painting order. Measuring and bitmap creation go
 * straight to a canvas supplied by a callback. The list has its final length only once the
 * recorder is destroyed.
 */
#include "draw/display_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace korven::draw {
namespace {

// The clip before any narrowing. It is finite, so the edge sums in intersect stay ordinary
// numbers: -1e6 + 2e6 gives a right edge of 1e6.
constexpr RectF kEverywhere{-1.0e6f, -1.0e6f, 2.0e6f, 2.0e6f};

// A 64-bit hash of the values that decide a call's pixels, taken eight bytes at a time.
class Fingerprint {
public:
    // Takes whole 8-byte words, then one closing word with the 0 to 7 bytes left over and their
    // count in its top byte. The closing word is mixed even when nothing is left, so 12 bytes make
    // two words and 8 bytes also make two. memcpy lets the data start at any alignment.
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            uint64_t word;
            std::memcpy(&word, bytes, 8);
            mix(word);
            bytes += 8;
            size -= 8;
        }
        uint64_t rest = 0;
        std::memcpy(&rest, bytes, size);
        mix(rest ^ (static_cast<uint64_t>(size) << 56));
    }
    // Hashes the bit pattern, so 0.0f and -0.0f count as different although they compare equal.
    void add(float v) { add(&v, sizeof v); }
    void add(uint32_t v) { add(&v, sizeof v); }
    void add(int v) { add(&v, sizeof v); }
    void add(bool v) { add(static_cast<uint32_t>(v)); }
    void add(PointF p) { add(p.x), add(p.y); }
    void add(RectF r) { add(r.x), add(r.y), add(r.w), add(r.h); }
    void add(const Brush& b) {
        add(static_cast<int>(b.kind));
        add(b.c1), add(b.c2), add(b.p1), add(b.p2), add(b.ellipse);
    }
    void add(const Pen& p) { add(p.brush), add(p.width), add(p.roundCaps); }
    uint64_t value() const { return hash_ ^ (hash_ >> 31); }

private:
    // Each step depends on the hash so far, so the same values in another order give another
    // result. The multiplication carries changes only towards the high bits; the shift brings them
    // back down.
    void mix(uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 29;
    }
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

RectF grow(RectF r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Union of the element boxes. An arc counts with its whole ellipse, and a path with no shapes
// gives a zero rectangle at the origin.
RectF pathBox(const Path& path) {
    RectF box{};
    bool any = false;
    for (const PathElement& e : path.elements) {
        // A CloseFigure element has a zero box, which would stretch the union to the origin. The
        // flag any keeps the initial zero box out for the same reason.
        if (e.kind == PathElement::CloseFigure) continue;
        box = any ? unite(box, e.box) : e.box;
        any = true;
    }
    return box;
}

// Reach of a pen around its centre line: half its width, or up to a miter's length
// where figures with corners are joined.
float penReach(const Pen& pen, bool joins) { return (joins ? 5.0f : 0.5f) * pen.width + 0.5f; }

// Where a text may put pixels: generous, since glyph widths are the backend's. No glyph
// of the editor's fonts is wider than its em; a line is at most 1.6 em high.
RectF textReach(const std::u16string& text, const Font& font, RectF layout, const TextFormat* format) {
    const float em = font.size;
    // One em per UTF-16 unit plus one spare: 5 units at size 10 reach 60.
    const float across = static_cast<float>(text.size()) * em + em;
    const float high = 1.6f * em;
    const Align h = format ? format->horizontal : Align::Near;
    const Align v = format ? format->vertical : Align::Near;
    float x0, x1, y0, y1;
    if (h == Align::Near) {
        x0 = layout.x - em;
        x1 = layout.x + std::max(layout.w, across);
    } else if (h == Align::Far) {
        x0 = layout.x + layout.w - across;
        x1 = layout.x + layout.w + em;
    } else {
        // Text wider than its layout spills equally on both sides. With x 100, width 40 and a
        // reach of 60, half is 30 and the span runs from 90 to 150.
        const float half = std::max(layout.w, across) / 2.0f;
        x0 = layout.x + layout.w / 2.0f - half;
        x1 = layout.x + layout.w / 2.0f + half;
    }
    if (v == Align::Near) {
        y0 = layout.y - em / 2.0f;
        y1 = layout.y + std::max(layout.h, high);
    } else if (v == Align::Far) {
        y0 = layout.y + layout.h - high;
        y1 = layout.y + layout.h + em / 2.0f;
    } else {
        const float half = std::max(layout.h, high) / 2.0f + em / 2.0f;
        y0 = layout.y + layout.h / 2.0f - half;
        y1 = layout.y + layout.h / 2.0f + half;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The Font borrows the characters of op.fontFamily, so it is valid only while the operation exists
// and its family is unchanged.
Font fontOf(const DisplayOp& op) { return Font{op.fontFamily.c_str(), op.fontSize, op.fontBold}; }

void issue(const DisplayOp& op, Canvas& c) {
    switch (op.kind) {
        case DisplayOp::FillPath: c.fillPath(op.path, op.brush); break;
        case DisplayOp::StrokePath: c.strokePath(op.path, op.pen); break;
        case DisplayOp::FillRect: c.fillRect(op.rect, op.brush); break;
        case DisplayOp::StrokeRect: c.strokeRect(op.rect, op.pen); break;
        case DisplayOp::FillEllipse: c.fillEllipse(op.rect, op.brush); break;
        case DisplayOp::StrokeEllipse: c.strokeEllipse(op.rect, op.pen); break;
        case DisplayOp::Line: c.drawLine(op.from, op.to, op.pen); break;
        case DisplayOp::Arc: c.drawArc(op.rect, op.start, op.sweep, op.pen); break;
        case DisplayOp::Polyline: c.drawPolyline(op.points, op.pen); break;
        case DisplayOp::Text: c.drawText(op.text, fontOf(op), op.rect, op.hasFormat ? &op.format : nullptr, op.brush); break;
        case DisplayOp::DrawBitmap:
            if (op.bitmap) c.drawBitmap(*op.bitmap, op.rect, op.highQuality);
            break;
        case DisplayOp::Save: c.save(); break;
        case DisplayOp::Restore: c.restore(); break;
        case DisplayOp::Clip: c.intersectClip(op.rect); break;
    }
}

}  // namespace

// Empty rectangles get no special treatment: a zero one at the origin still pulls the result
// there.
RectF unite(RectF a, RectF b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that merely touch do not overlap: spans 0 to 10 and 10 to 15 give the zero rectangle,
// which isEmpty reports as empty.
RectF intersect(RectF a, RectF b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool isEmpty(RectF r) { return r.w <= 0.0f || r.h <= 0.0f; }

void DisplayList::replay(Canvas& target) const {
    for (const DisplayOp& op : ops) issue(op, target);
}

void DisplayList::replay(Canvas& target, RectF area) const {
    for (const DisplayOp& op : ops) {
        // Save, Restore and Clip keep the empty bounds push gave them, so a test of bounds alone
        // would drop them and upset the clip of later calls. That is why draws() is asked first.
        if (!op.draws() || !isEmpty(intersect(op.bounds, area))) issue(op, target);
    }
}

DisplayListRecorder::DisplayListRecorder(DisplayList& out, std::function<Canvas&()> resources)
    : out_(out), resources_(std::move(resources)), clip_(kEverywhere) {}

DisplayListRecorder::~DisplayListRecorder() {
    // Cuts what an earlier, longer recording left behind: after 50 operations and now 40, the last
    // 10 go. Until this runs, the list may still end in old operations.
    out_.ops.erase(out_.ops.begin() + static_cast<std::ptrdiff_t>(used_), out_.ops.end());
}

DisplayOp& DisplayListRecorder::push(DisplayOp::Kind kind) {
    // The list's earlier calls are overwritten in place: their buffers are reused.
    if (used_ == out_.ops.size()) out_.ops.emplace_back();
    // The reference holds only until the next push, which may grow the vector and move its
    // elements.
    DisplayOp& op = out_.ops[used_++];
    op.kind = kind;
    // Every field is reset because finish hashes them all, whatever the kind; a value left from
    // the slot's previous use would change the fingerprint. A new field that affects pixels needs
    // a reset here and an add in finish. clear() keeps the buffers' capacity.
    op.path.elements.clear();
    op.rect = {};
    op.from = op.to = {};
    op.start = op.sweep = 0.0f;
    op.points.clear();
    op.brush = {};
    op.pen = {};
    op.text.clear();
    op.fontFamily.clear();
    op.fontSize = 0.0f;
    op.fontBold = false;
    op.hasFormat = false;
    op.format = {};
    op.bitmap = nullptr;
    op.highQuality = false;
    op.fingerprint = 0;
    op.bounds = {};
    return op;
}

// Call it after the operation's fields are set, since it reads them all. Bounds outside the clip
// become empty, and such a call is skipped when an area is replayed.
void DisplayListRecorder::finish(DisplayOp& op, RectF reach) {
    op.bounds = intersect(reach, clip_);
    Fingerprint f;
    f.add(static_cast<int>(op.kind));
    // The same call under another clip paints other pixels. Hashing the clip here also lets clip
    // changes show in the drawing calls they affect, as Clip itself gets no fingerprint.
    f.add(clip_);
    for (const PathElement& e : op.path.elements) {
        f.add(static_cast<int>(e.kind)), f.add(e.box), f.add(e.start), f.add(e.sweep);
    }
    f.add(op.rect), f.add(op.from), f.add(op.to), f.add(op.start), f.add(op.sweep);
    for (const PointF& p : op.points) f.add(p);
    f.add(op.brush), f.add(op.pen);
    f.add(op.text.data(), op.text.size() * sizeof(char16_t));
    // The closing word above holds only the byte count left after whole words, so the full length
    // is added separately.
    f.add(static_cast<uint32_t>(op.text.size()));
    f.add(op.fontFamily.data(), op.fontFamily.size());
    f.add(op.fontSize), f.add(op.fontBold), f.add(op.hasFormat);
    f.add(static_cast<int>(op.format.horizontal)), f.add(static_cast<int>(op.format.vertical));
    f.add(op.format.ellipsis), f.add(op.format.noWrap);
    // The bitmap counts by its address; its pixels are not read.
    f.add(&op.bitmap, sizeof op.bitmap);
    f.add(op.highQuality);
    op.fingerprint = f.value();
}

void DisplayListRecorder::fillPath(const Path& path, const Brush& brush) {
    if (brush.kind == BrushKind::None) return;  // what every backend draws for it
    DisplayOp& op = push(DisplayOp::FillPath);
    op.path = path;
    op.brush = brush;
    finish(op, grow(pathBox(path), 1.0f));
}

void DisplayListRecorder::strokePath(const Path& path, const Pen& pen) {
    DisplayOp& op = push(DisplayOp::StrokePath);
    op.path = path;
    op.pen = pen;
    // Corners may reach far past the line: a pen of width 2 gives 10.5 units here, against 1.5 for
    // a shape without joins.
    finish(op, grow(pathBox(path), penReach(pen, true)));
}

void DisplayListRecorder::fillRect(RectF rect, const Brush& brush) {
    DisplayOp& op = push(DisplayOp::FillRect);
    op.rect = rect;
    op.brush = brush;
    finish(op, grow(rect, 1.0f));
}

void DisplayListRecorder::strokeRect(RectF rect, const Pen& pen) {
    DisplayOp& op = push(DisplayOp::StrokeRect);
    op.rect = rect;
    op.pen = pen;
    finish(op, grow(rect, penReach(pen, true)));
}

void DisplayListRecorder::fillEllipse(RectF box, const Brush& brush) {
    DisplayOp& op = push(DisplayOp::FillEllipse);
    op.rect = box;
    op.brush = brush;
    finish(op, grow(box, 1.0f));
}

void DisplayListRecorder::strokeEllipse(RectF box, const Pen& pen) {
    DisplayOp& op = push(DisplayOp::StrokeEllipse);
    op.rect = box;
    op.pen = pen;
    finish(op, grow(box, penReach(pen, false)));
}

void DisplayListRecorder::drawLine(PointF from, PointF to, const Pen& pen) {
    DisplayOp& op = push(DisplayOp::Line);
    op.from = from;
    op.to = to;
    op.pen = pen;
    // Ordered corners keep the size positive whichever way the line runs. From (30,5) to (10,5)
    // the span is 20 by 0, and a pen of width 2 grows it to 23 by 3, so a level line still has
    // non-empty bounds.
    const RectF span{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)};
    finish(op, grow(span, penReach(pen, false)));
}

void DisplayListRecorder::drawArc(RectF box, float startDegrees, float sweepDegrees, const Pen& pen) {
    DisplayOp& op = push(DisplayOp::Arc);
    op.rect = box;
    op.start = startDegrees;
    op.sweep = sweepDegrees;
    op.pen = pen;
    finish(op, grow(box, penReach(pen, false)));  // the whole ellipse holds any arc of it
}

void DisplayListRecorder::drawPolyline(const std::vector<PointF>& points, const Pen& pen) {
    if (points.size() < 2) return;  // what every backend draws for it
    DisplayOp& op = push(DisplayOp::Polyline);
    op.points = points;
    op.pen = pen;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const PointF& p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    finish(op, grow({x0, y0, x1 - x0, y1 - y0}, penReach(pen, true)));
}

void DisplayListRecorder::drawText(const std::u16string& text, const Font& font, RectF layout,
                                   const TextFormat* format, const Brush& brush) {
    DisplayOp& op = push(DisplayOp::Text);
    op.text = text;
    // A std::string cannot be built from a null pointer, so a null family is stored as an empty
    // one.
    op.fontFamily = font.family ? font.family : "";
    op.fontSize = font.size;
    op.fontBold = font.bold;
    op.rect = layout;
    // The format is copied, so the caller's object need not outlive this call; hasFormat lets
    // replay pass null again where none was given.
    op.hasFormat = format != nullptr;
    if (format) op.format = *format;
    op.brush = brush;
    finish(op, textReach(text, font, layout, format));
}

// Answered at once by the resource canvas; nothing is recorded.
RectF DisplayListRecorder::measureText(const std::u16string& text, const Font& font) {
    return resources_().measureText(text, font);
}

void DisplayListRecorder::save() {
    push(DisplayOp::Save);
    saved_.push_back(clip_);
}

void DisplayListRecorder::restore() {
    push(DisplayOp::Restore);
    // A restore without a matching save is still recorded but leaves the tracked clip as it is.
    if (saved_.empty()) return;
    clip_ = saved_.back();
    saved_.pop_back();
}

void DisplayListRecorder::intersectClip(RectF rect) {
    DisplayOp& op = push(DisplayOp::Clip);
    op.rect = rect;
    // Clips only narrow; restore is what widens them again. A rectangle outside the current clip
    // leaves it empty, and so the bounds of the calls that follow.
    clip_ = intersect(clip_, rect);
}

std::unique_ptr<Bitmap> DisplayListRecorder::createBitmap(int width, int height) {
    return resources_().createBitmap(width, height);
}

// Drawing on this canvas happens immediately and does not enter the list; only drawBitmap is
// recorded.
std::unique_ptr<Canvas> DisplayListRecorder::bitmapCanvas(Bitmap& bitmap) { return resources_().bitmapCanvas(bitmap); }

void DisplayListRecorder::drawBitmap(const Bitmap& bitmap, RectF dest, bool highQuality) {
    DisplayOp& op = push(DisplayOp::DrawBitmap);
    // Only the pointer is kept, so the bitmap must stay alive for as long as the list may be
    // replayed.
    op.bitmap = &bitmap;
    op.rect = dest;
    op.highQuality = highQuality;
    finish(op, grow(dest, 1.0f));
}

}  // namespace korven::draw
