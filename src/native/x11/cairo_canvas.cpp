/*
 * Draws shapes, text and bitmaps through one Cairo context per canvas. A drawing call clears the
 * path, builds its own, sets brush or pen and then fills or strokes, which uses the path up;
 * transform, clip and antialiasing carry over from call to call. Path gradients take a detour
 * through a per-thread store of finished pixels. Text is measured with whatever font the context
 * holds, so selectFont has to run before any width is taken. Changes meant to be temporary sit
 * between cairo_save and cairo_restore.
 */
#include "native/x11/cairo_canvas.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "draw/text_wrap.h"

namespace korven::platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Splits 0xAARRGGBB into Cairo's 0..1 channels: 0x80FF0000 becomes red 1.0 with alpha 128 / 255,
// about 0.5. The colour is not premultiplied; Cairo does that itself.
void rgba(cairo_pattern_t* pattern, double offset, draw::Argb c) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                      (c & 0xFF) / 255.0, ((c >> 24) & 0xFF) / 255.0);
}

std::string utf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t u = text[i];
        const bool pair = u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] < 0xE000;
        // Joins a surrogate pair, and ++i steps over its second half so that it is not encoded
        // again. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80.
        if (pair) u = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (u >> 18)));
            out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// The distance the pen moves, not the width of the ink, so trailing spaces count. It depends on
// the font selected in cr at the time.
double advanceOf(cairo_t* cr, const std::u16string& text) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8(text).c_str(), &te);
    return te.x_advance;
}

// An arc of the ellipse in box, GDI+ style: degrees, clockwise on screen.
void arcPath(cairo_t* cr, draw::RectF box, float start, float sweep) {
    // An empty box would make the scale below singular, and Cairo then puts the context into an
    // error state in which nothing more is drawn.
    if (box.w <= 0 || box.h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, box.x + box.w / 2.0, box.y + box.h / 2.0);
    cairo_scale(cr, box.w / 2.0, box.h / 2.0);
    const double a0 = start * kPi / 180.0;
    const double a1 = (start + sweep) * kPi / 180.0;
    // Cairo's y axis points down, so growing angles run clockwise: start 180, sweep 90 goes from
    // the left end to the top. cairo_arc raises an end angle below the start by full turns, so a
    // sweep of -90 would come out as 270 the other way; the negative variant keeps it.
    if (sweep >= 0) {
        cairo_arc(cr, 0, 0, 1, a0, a1);
    } else {
        cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    }
    // Drops the stretched transform but not the path, which is outside Cairo's saved state. The
    // caller therefore strokes with an even line width, not one distorted by the box.
    cairo_restore(cr);
}

// The new sub-path keeps Cairo from drawing a line from the current point to the start of the arc.
// It appends only; clearing the old path is the caller's job.
void ellipsePath(cairo_t* cr, draw::RectF box) {
    cairo_new_sub_path(cr);
    arcPath(cr, box, 0, 360);
    cairo_close_path(cr);
}

void buildPath(cairo_t* cr, const draw::Path& path) {
    cairo_new_path(cr);
    bool open = false;
    for (const draw::PathElement& e : path.elements) {
        switch (e.kind) {
            case draw::PathElement::Rectangle: cairo_rectangle(cr, e.box.x, e.box.y, e.box.w, e.box.h); break;
            case draw::PathElement::Ellipse: ellipsePath(cr, e.box); break;
            case draw::PathElement::Arc:
                // Only the first arc of a figure starts a sub-path. Later ones are joined to the
                // previous arc by a straight line, so four corner arcs and a CloseFigure make a
                // rounded rectangle. After a closed figure Cairo still has a current point, which
                // would otherwise be tied to the next arc.
                if (!open) cairo_new_sub_path(cr);
                open = true;
                arcPath(cr, e.box, e.start, e.sweep);
                break;
            case draw::PathElement::CloseFigure:
                cairo_close_path(cr);
                open = false;
                break;
        }
    }
}

void setSourceOn(cairo_t* cr, const draw::Brush& b) {
    switch (b.kind) {
        case draw::BrushKind::Linear: {
            cairo_pattern_t* p = cairo_pattern_create_linear(b.p1.x, b.p1.y, b.p2.x, b.p2.y);
            rgba(p, 0, b.c1);
            rgba(p, 1, b.c2);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, p);
            // The context holds its own reference by now, so this gives up only ours.
            cairo_pattern_destroy(p);
            return;
        }
        case draw::BrushKind::PathGradient: {
            // The ellipse's path gradient as a radial gradient stretched onto the ellipse.
            cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            rgba(p, 0, b.c1);
            rgba(p, 1, b.c2);
            cairo_matrix_t m;
            // The matrix maps the unit circle onto the ellipse and is then inverted, as Cairo
            // wants user space to pattern space. For an ellipse at 10, 20 sized 100 x 50 the
            // centre is 60, 45, and the rim point 110, 45 maps to 1, 0, where the colour is c2.
            cairo_matrix_init_translate(&m, b.ellipse.x + b.ellipse.w / 2.0, b.ellipse.y + b.ellipse.h / 2.0);
            cairo_matrix_scale(&m, b.ellipse.w / 2.0, b.ellipse.h / 2.0);
            cairo_matrix_invert(&m);
            cairo_pattern_set_matrix(p, &m);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            return;
        }
        case draw::BrushKind::Solid:
        case draw::BrushKind::None: break;
    }
    const draw::Argb c = b.c1;
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ((c >> 24) & 0xFF) / 255.0);
}


// Path gradients are the costliest fills pixman makes (a radial gradient, a square root a
// pixel), and the editor fills the same one frame after frame (the monolith's halo). The
// filled pixels of the last few are kept, in device pixels, and composited again while
// path, brush, transform and antialiasing are the same: the same pixels for less work.
struct GradientFill {
    std::vector<draw::PathElement> path;
    draw::Brush brush;
    cairo_matrix_t ctm;
    cairo_antialias_t antialias;
    int x, y, width, height;
    cairo_surface_t* pixels;
};

struct GradientFills {
    std::deque<GradientFill> kept;
    ~GradientFills() {
        for (GradientFill& f : kept) cairo_surface_destroy(f.pixels);
    }
};

constexpr size_t kKeptGradientFills = 4;
// With four entries of at most 65536 pixels at 4 bytes each, a thread keeps no more than 1 MiB.
constexpr int kLargestKeptFill = 256 * 256;  // pixels; larger ones are filled each time

// Compares exactly: a false miss costs one more fill, a false match would show wrong pixels. The
// brush's p1 and p2 are left out because setSourceOn does not read them for a path gradient.
// Whatever else comes to affect such a fill must be compared here too.
bool sameFill(const GradientFill& f, const draw::Path& path, const draw::Brush& b, const cairo_matrix_t& m,
              cairo_antialias_t antialias) {
    if (f.antialias != antialias || f.path.size() != path.elements.size()) return false;
    if (f.ctm.xx != m.xx || f.ctm.yx != m.yx || f.ctm.xy != m.xy || f.ctm.yy != m.yy || f.ctm.x0 != m.x0 ||
        f.ctm.y0 != m.y0) {
        return false;
    }
    const draw::Brush& k = f.brush;
    if (k.kind != b.kind || k.c1 != b.c1 || k.c2 != b.c2 || k.ellipse.x != b.ellipse.x || k.ellipse.y != b.ellipse.y ||
        k.ellipse.w != b.ellipse.w || k.ellipse.h != b.ellipse.h) {
        return false;
    }
    for (size_t i = 0; i < f.path.size(); ++i) {
        const draw::PathElement &a = f.path[i], &e = path.elements[i];
        if (a.kind != e.kind || a.box.x != e.box.x || a.box.y != e.box.y || a.box.w != e.box.w || a.box.h != e.box.h ||
            a.start != e.start || a.sweep != e.sweep) {
            return false;
        }
    }
    return true;
}

}  // namespace

CairoCanvas::CairoCanvas(cairo_surface_t* surface, double scaleX, double scaleY) : cr_(cairo_create(surface)) {
    cairo_scale(cr_, scaleX, scaleY);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

CairoCanvas::~CairoCanvas() { cairo_destroy(cr_); }

void CairoCanvas::setSource(const draw::Brush& b) { setSourceOn(cr_, b); }

// Pen settings stay on the context, so every stroke sets them all again. The width is in user
// units and scales with the transform in force when stroking.
void CairoCanvas::setPen(const draw::Pen& pen) {
    setSource(pen.brush);
    cairo_set_line_width(cr_, pen.width);
    cairo_set_line_cap(cr_, pen.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
}

// Returns false when the fill is too large or its surface cannot be made; nothing has been drawn
// then, and fillPath fills directly. All canvases of a thread share the store, which needs no lock
// as it is thread_local.
bool CairoCanvas::fillKeptGradient(const draw::Path& path, const draw::Brush& brush) {
    thread_local GradientFills fills;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    const cairo_antialias_t antialias = cairo_get_antialias(cr_);
    const GradientFill* found = nullptr;
    for (const GradientFill& f : fills.kept) {
        if (sameFill(f, path, brush, m, antialias)) found = &f;
    }
    if (!found) {
        // The fill's device pixels, whole pixels with one to spare around them.
        buildPath(cr_, path);
        cairo_save(cr_);
        // The path is already held in device space, so under the identity transform its extents
        // come out in device pixels.
        cairo_identity_matrix(cr_);
        double x1, y1, x2, y2;
        cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
        cairo_restore(cr_);
        cairo_new_path(cr_);
        // Extents from 10.3 to 20.2 give x = 9 and w = 22 - 9 = 13, that is columns 9 to 21.
        const int x = static_cast<int>(std::floor(x1)) - 1, y = static_cast<int>(std::floor(y1)) - 1;
        const int w = static_cast<int>(std::ceil(x2)) + 1 - x, h = static_cast<int>(std::ceil(y2)) + 1 - y;
        if (w <= 0 || h <= 0 || static_cast<long>(w) * h > kLargestKeptFill) return false;
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(pixels);
            return false;
        }
        cairo_t* cr = cairo_create(pixels);
        // Points go through m first and then the shift, so device pixel x, y lands on 0, 0. The
        // shift is in whole pixels, which leaves the antialiased edges just as a direct fill would
        // make them.
        cairo_translate(cr, -x, -y);
        cairo_transform(cr, &m);
        cairo_set_antialias(cr, antialias);
        buildPath(cr, path);
        setSourceOn(cr, brush);
        cairo_fill(cr);
        cairo_destroy(cr);
        // The entry added first goes first; a hit does not move an entry back. found is taken
        // after this, as the removal may free the entry a pointer refers to.
        if (fills.kept.size() == kKeptGradientFills) {
            cairo_surface_destroy(fills.kept.front().pixels);
            fills.kept.pop_front();
        }
        fills.kept.push_back({path.elements, brush, m, antialias, x, y, w, h, pixels});
        found = &fills.kept.back();
    }
    cairo_save(cr_);
    // Copies pixel for pixel: no scaling and whole-pixel offsets, so nothing is resampled. The
    // clip still applies here; it played no part in making the kept pixels and so is not in the
    // key.
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, found->x, found->y, found->width, found->height);
    cairo_set_source_surface(cr_, found->pixels, found->x, found->y);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return true;
}

void CairoCanvas::fillPath(const draw::Path& path, const draw::Brush& brush) {
    if (brush.kind == draw::BrushKind::None) return;
    if (brush.kind == draw::BrushKind::PathGradient && fillKeptGradient(path, brush)) return;
    buildPath(cr_, path);
    setSource(brush);
    cairo_fill(cr_);
}

void CairoCanvas::strokePath(const draw::Path& path, const draw::Pen& pen) {
    buildPath(cr_, path);
    setPen(pen);
    cairo_stroke(cr_);
}

void CairoCanvas::fillRect(draw::RectF r, const draw::Brush& brush) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    setSource(brush);
    cairo_fill(cr_);
}

void CairoCanvas::strokeRect(draw::RectF r, const draw::Pen& pen) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    setPen(pen);
    cairo_stroke(cr_);
}

// Fills directly even with a path gradient; only fillPath uses the kept pixels.
void CairoCanvas::fillEllipse(draw::RectF box, const draw::Brush& brush) {
    cairo_new_path(cr_);
    ellipsePath(cr_, box);
    setSource(brush);
    cairo_fill(cr_);
}

void CairoCanvas::strokeEllipse(draw::RectF box, const draw::Pen& pen) {
    cairo_new_path(cr_);
    ellipsePath(cr_, box);
    setPen(pen);
    cairo_stroke(cr_);
}

void CairoCanvas::drawLine(draw::PointF from, draw::PointF to, const draw::Pen& pen) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    setPen(pen);
    cairo_stroke(cr_);
}

void CairoCanvas::drawArc(draw::RectF box, float startDegrees, float sweepDegrees, const draw::Pen& pen) {
    cairo_new_path(cr_);
    arcPath(cr_, box, startDegrees, sweepDegrees);
    setPen(pen);
    cairo_stroke(cr_);
}

void CairoCanvas::drawPolyline(const std::vector<draw::PointF>& points, const draw::Pen& pen) {
    if (points.size() < 2) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    setPen(pen);
    cairo_stroke(cr_);
}

namespace {

// The family Cairo is given for one the editor names. A Windows family that is not
// installed (fontconfig then answers with the generic family) is stood in for by the
// family Wine uses for it, where that one is installed: its widths are close to the
// Windows ones, which the layout was made for. Decided once per family and thread, by
// comparing the widths of a probe text.
const char* familyFor(cairo_t* cr, const char* requested) {
    struct StandIn {
        const char* family;
        const char* standIn;
        const char* generic;
    };
    static constexpr StandIn kStandIns[] = {{"Segoe UI", "Liberation Sans", "sans-serif"},
                                            {"Consolas", "Liberation Mono", "monospace"}};
    const StandIn* entry = nullptr;
    for (const StandIn& s : kStandIns)
        if (std::strcmp(s.family, requested) == 0) entry = &s;
    if (entry == nullptr) return requested;
    // Holds pointers to the string literals above, or null while undecided, in the same order as
    // kStandIns.
    thread_local const char* chosen[std::size(kStandIns)] = {};
    const char*& pick = chosen[entry - kStandIns];
    if (pick != nullptr) return pick;
    const auto width = [cr](const char* family) {
        cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 100.0);
        cairo_text_extents_t te;
        cairo_text_extents(cr, "Korven Transient Shaper 0123456789 %", &te);
        return te.x_advance;
    };
    // The probe changes font and size on the caller's context; the restore below brings both back.
    cairo_save(cr);
    const double generic = width(entry->generic);
    if (width(entry->family) != generic) {
        pick = entry->family;
    } else if (width(entry->standIn) != generic) {
        pick = entry->standIn;
    } else {
        pick = entry->family;  // fontconfig's answer, as for any other family
    }
    cairo_restore(cr);
    return pick;
}

}  // namespace

// Leaves the face and size on the context. The choice can depend on the text, so drawText and
// measureText both pass the text itself and get the same face for it.
void CairoCanvas::selectFont(const draw::Font& font, const std::u16string& text) {
    const cairo_font_weight_t weight = font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
    const char* family = familyFor(cr_, font.family);
    cairo_select_font_face(cr_, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr_, font.size);
    if (std::strcmp(family, font.family) == 0) return;
    // A stand-in may lack a sign the text holds ("\u2715", "\u2713"); fontconfig's own
    // answer for the named family then draws the whole text, as Cairo picks no glyph
    // from another face.
    bool plain = true;
    for (char16_t c : text) plain = plain && c < 0x80;
    if (plain) return;
    const std::string bytes = utf8(text);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    bool missing = false;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, bytes.c_str(), static_cast<int>(bytes.size()),
                                         &glyphs, &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < count; ++i) missing = missing || glyphs[i].index == 0;
        cairo_glyph_free(glyphs);
    }
    if (missing) cairo_select_font_face(cr_, font.family, CAIRO_FONT_SLANT_NORMAL, weight);
}

void CairoCanvas::drawText(const std::u16string& text, const draw::Font& font, draw::RectF layout,
                           const draw::TextFormat* format, const draw::Brush& brush) {
    if (text.empty()) return;
    selectFont(font, text);
    // GDI+ keeps a sixth of an em free on either side of a line; so do we, so that
    // measured widths and placements agree with the Windows editor.
    const double pad = font.size / 6.0;
    // A 12-unit font in a layout 100 wide has a pad of 2 and room for 96. measureText adds the
    // same two pads, so a box as wide as the measured text holds it on one line; the two must
    // change together.
    const double room = layout.w - 2.0 * pad;
    // As GDI+ does with a formatting rectangle that has a size: text wider than it wraps
    // (unless asked not to) and nothing shows outside it. A zero size sets no bounds.
    const bool bounded = layout.w > 0 && layout.h > 0;
    const bool wraps = layout.w > 0 && !(format && format->noWrap);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    const draw::Align h = format ? format->horizontal : draw::Align::Near;
    const draw::Align v = format ? format->vertical : draw::Align::Near;
    const double lineHeight = fe.ascent + fe.descent;
    // Text laid out from the top stops at the first line the box cannot show.
    const size_t maxLines = bounded && v == draw::Align::Near && lineHeight > 0
                                ? static_cast<size_t>(std::ceil(layout.h / lineHeight))
                                : draw::kNoLineLimit;
    std::vector<std::u16string> lines;
    // A text longer than any box shows is not measured whole: the wrap measures only
    // what it lays out.
    constexpr size_t kMeasuredWhole = 512;
    // The length test comes first so that a very long text is never measured here. A line break
    // forces wrapping even when the text would fit.
    if (wraps && (text.size() > kMeasuredWhole || text.find(u'\n') != std::u16string::npos ||
                  advanceOf(cr_, text) > room)) {
        lines = draw::wrapText(
            text, [&](const std::u16string& line) { return advanceOf(cr_, line) <= room; }, maxLines);
    } else {
        lines.push_back(text);
    }
    if (!wraps && format && format->ellipsis && layout.w > 0 && advanceOf(cr_, text) > room) {
        std::u16string cut = text;
        // Drops one code unit at a time until the rest fits with the ellipsis. If nothing does,
        // the ellipsis alone is shown. This branch runs only without wrapping, so lines holds
        // exactly one entry.
        while (!cut.empty()) {
            cut.pop_back();
            if (advanceOf(cr_, cut + u"\u2026") <= room) break;
        }
        lines[0] = cut + u"\u2026";
    }
    const double block = lineHeight * static_cast<double>(lines.size());
    double top = layout.y;
    // Two lines of 15 in a height of 40 start 5 below the top. A block of 30 in a height of 20
    // starts 5 above it and is clipped equally at both ends.
    if (v == draw::Align::Center) top = layout.y + (layout.h - block) / 2.0;
    if (v == draw::Align::Far) top = layout.y + layout.h - block;
    if (bounded) {
        cairo_save(cr_);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, layout.x, layout.y, layout.w, layout.h);
        cairo_clip(cr_);
    }
    setSource(brush);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string shown = utf8(lines[i]);
        cairo_text_extents_t te;
        cairo_text_extents(cr_, shown.c_str(), &te);
        // Centring ignores the pad, since it is equal on both sides. With a width of 100, an
        // advance of 60 and a pad of 2, the offsets are 2, 20 and 38 for near, centre and far.
        double x = layout.x + pad;
        if (h == draw::Align::Center) x = layout.x + (layout.w - te.x_advance) / 2.0;
        if (h == draw::Align::Far) x = layout.x + layout.w - te.x_advance - pad;
        cairo_new_path(cr_);
        // Cairo places text by its baseline, hence the ascent on top of the line's upper edge.
        cairo_move_to(cr_, x, top + lineHeight * static_cast<double>(i) + fe.ascent);
        cairo_show_text(cr_, shown.c_str());
    }
    if (bounded) cairo_restore(cr_);
}

// The height is that of a single line, and even an empty text is a third of the font size wide.
draw::RectF CairoCanvas::measureText(const std::u16string& text, const draw::Font& font) {
    selectFont(font, text);
    cairo_text_extents_t te;
    cairo_text_extents(cr_, utf8(text).c_str(), &te);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    return {0, 0, static_cast<float>(te.x_advance + font.size / 3.0), static_cast<float>(fe.ascent + fe.descent)};
}

void CairoCanvas::save() { cairo_save(cr_); }
// Must pair with an earlier save; a restore too many puts the Cairo context into a lasting error
// state.
void CairoCanvas::restore() { cairo_restore(cr_); }

// The clip can only shrink; going back to a larger one takes a restore to a save made before.
void CairoCanvas::intersectClip(draw::RectF r) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
}

std::unique_ptr<draw::Bitmap> CairoCanvas::createBitmap(int width, int height) {
    auto bitmap = std::make_unique<CairoBitmap>(width, height);
    // Cairo reports a failed allocation through the surface's status rather than a null pointer,
    // so it is checked here and turned into null for the caller.
    if (cairo_surface_status(bitmap->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    return bitmap;
}

// Draws straight into the bitmap's own surface at one unit per pixel, with finer antialiasing than
// the constructor sets. A bitmap of another class yields null.
std::unique_ptr<draw::Canvas> CairoCanvas::bitmapCanvas(draw::Bitmap& bitmap) {
    auto* target = dynamic_cast<CairoBitmap*>(&bitmap);
    if (!target) return nullptr;
    auto canvas = std::make_unique<CairoCanvas>(target->surface, 1.0, 1.0);
    cairo_set_antialias(canvas->cr_, CAIRO_ANTIALIAS_BEST);
    return canvas;
}

void CairoCanvas::drawBitmap(const draw::Bitmap& bitmap, draw::RectF dest, bool highQuality) {
    const auto* source = dynamic_cast<const CairoBitmap*>(&bitmap);
    if (!source || source->width() <= 0 || source->height() <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, dest.x, dest.y);
    cairo_scale(cr_, dest.w / source->width(), dest.h / source->height());
    cairo_set_source_surface(cr_, source->surface, 0, 0);
    // The filter belongs to the pattern the previous line created, so it has to be set after it
    // and ends with the restore.
    cairo_pattern_set_filter(cairo_get_source(cr_), highQuality ? CAIRO_FILTER_BEST : CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

}  // namespace korven::platform
