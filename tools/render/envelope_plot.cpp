/*
 * Draws two stacked panels as a PNG: the input and output peak envelopes, and below them the level
 * change in each time bin. writeEnvelopePlot() sets up the Cairo surface and the layout, then
 * hands both panels the same TimeScale and length in seconds, so that a moment has the same x in
 * each. The panels use the bins' peaks, not their RMS values. Cairo's y axis points down, so
 * higher levels get smaller y values throughout.
 */
#include "envelope_plot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "errors.h"

namespace korven::render {
namespace {

struct Rect {
    double x, y, w, h;
};

constexpr double kMargin = 60.0;
constexpr double kEnvelopeRangeDb = 60.0;
constexpr double kMaxGainRangeDb = 24.0;
// Bins where the input is nearly silent say nothing about the shaping.
constexpr double kGainFloor = 1e-4;

void setRgb(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
    // Colours are written 0xRRGGBB: 0xFF8A2B splits into 255, 138 and 43, scaled to 1.0, 0.54 and
    // 0.17.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, unsigned rgb, bool alignRight = false,
          bool bold = false) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    setRgb(cr, rgb);
    // y is the baseline of the text. For right alignment the start moves left by the advance
    // width, so the text ends at x.
    cairo_move_to(cr, alignRight ? x - ext.x_advance : x, y);
    cairo_show_text(cr, s.c_str());
}

void panelFrame(cairo_t* cr, const Rect& r, const std::string& caption) {
    setRgb(cr, 0x1B1E24);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
    setRgb(cr, 0x3A3F4A);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel inset centres the one-pixel line on a row of pixels; on a whole coordinate it
    // would blur over two. The grid lines add 0.5 for the same reason.
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    cairo_stroke(cr);
    text(cr, r.x, r.y - 8, caption, 13, 0xC8CCD4, false, true);
}

// Seconds along the bottom of a panel, with faint vertical grid lines.
void timeAxis(cairo_t* cr, const Rect& r, double seconds, bool labels) {
    if (seconds <= 0) return;
    const double steps[] = {0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600};
    // Used as it stands when even 600 s steps would make more than 12 intervals, that is, beyond
    // two hours.
    double step = steps[std::size(steps) - 1];
    for (double s : steps) {
        // Takes the finest step that gives at most 12 intervals. For 9.6 s, 0.5 s would give 19.2,
        // so the step is 1 s.
        if (seconds / s <= 12) {
            step = s;
            break;
        }
    }
    // The small allowance keeps a line at the very end when the repeated additions land slightly
    // above seconds.
    for (double t = 0; t <= seconds + 1e-9; t += step) {
        const double x = std::round(r.x + t / seconds * r.w) + 0.5;
        setRgb(cr, 0xFFFFFF, 0.07);
        cairo_move_to(cr, x, r.y);
        cairo_line_to(cr, x, r.y + r.h);
        cairo_stroke(cr);
        if (labels) {
            char label[32];
            std::snprintf(label, sizeof label, step < 1 ? "%.2f s" : "%.0f s", t);
            text(cr, x - 12, r.y + r.h + 16, label, 11, 0x9AA0AA);
        }
    }
}

// Bins cover whole frames; the last one may reach past the end of the file.
struct TimeScale {
    int64_t framesPerBin;
    int64_t frames;
    double x(const Rect& r, size_t bin) const {
        // Passing the bin count gives the right edge of the last bin. With 1000 frames in bins of
        // 3 there are 334 bins; their end would be frame 1002 and is held at 1000, the edge of the
        // panel.
        const double frame = std::min<double>(static_cast<double>(bin) * framesPerBin, static_cast<double>(frames));
        // The lower limit of 1 avoids a division by zero for an empty file.
        return r.x + r.w * frame / std::max<int64_t>(frames, 1);
    }
};

void envelopePanel(cairo_t* cr, const Rect& r, const Envelope& in, const Envelope& out, const TimeScale& ts,
                   double seconds) {
    panelFrame(cr, r, "Peak envelope (dBFS)");
    const auto& a = in.bins();
    const auto& b = out.bins();
    // A level scale shows the attacks and the tails at once.
    double topDb = 0.0;
    for (const auto* bins : {&a, &b}) {
        // The top starts at 0 dBFS and rises in 6 dB steps if a peak goes over. A peak of 1.5 is
        // 3.5 dB, so the scale runs from 6 to -54. Silent bins give minus infinity and change
        // nothing.
        for (const auto& bin : *bins) topDb = std::max(topDb, std::ceil(toDb(bin.peak) / 6.0) * 6.0);
    }
    const double bottomDb = topDb - kEnvelopeRangeDb;
    auto y = [&](float linear) {
        // Silence, at minus infinity, is drawn on the bottom edge.
        const double db = std::clamp(toDb(linear), bottomDb, topDb);
        return r.y + r.h * (topDb - db) / kEnvelopeRangeDb;
    };

    cairo_set_line_width(cr, 1.0);
    for (double db = topDb; db >= bottomDb; db -= 12.0) {
        const double gy = std::round(r.y + r.h * (topDb - db) / kEnvelopeRangeDb) + 0.5;
        setRgb(cr, 0xFFFFFF, db == 0.0 ? 0.2 : 0.07);
        cairo_move_to(cr, r.x, gy);
        cairo_line_to(cr, r.x + r.w, gy);
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        text(cr, r.x - 6, gy + 4, label, 11, 0x9AA0AA, true);
    }
    timeAxis(cr, r, seconds, false);

    // Input filled, output as an outline over it.
    auto outline = [&](const std::vector<EnvelopeBin>& bins) {
        // The path starts and ends on the bottom edge so that it can be filled. Two points per bin
        // make flat steps rather than slopes between bins.
        cairo_move_to(cr, r.x, r.y + r.h);
        for (size_t i = 0; i < bins.size(); ++i) {
            cairo_line_to(cr, ts.x(r, i), y(bins[i].peak));
            cairo_line_to(cr, ts.x(r, i + 1), y(bins[i].peak));
        }
        cairo_line_to(cr, ts.x(r, bins.size()), r.y + r.h);
        cairo_close_path(cr);
    };
    outline(a);
    setRgb(cr, 0x8A93A6, 0.6);
    cairo_fill(cr);
    outline(b);
    setRgb(cr, 0xFF8A2B, 0.15);
    // Keeps the path for the stroke below; a plain cairo_fill would clear it.
    cairo_fill_preserve(cr);
    setRgb(cr, 0xFF8A2B, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);

    // Legend.
    const double lx = r.x + r.w - 190, ly = r.y + 12;
    setRgb(cr, 0x8A93A6, 0.8);
    cairo_rectangle(cr, lx, ly, 14, 10);
    cairo_fill(cr);
    text(cr, lx + 20, ly + 10, "input", 12, 0xC8CCD4);
    setRgb(cr, 0xFF8A2B);
    cairo_rectangle(cr, lx + 90, ly, 14, 10);
    cairo_fill(cr);
    text(cr, lx + 110, ly + 10, "output", 12, 0xC8CCD4);
}

void gainPanel(cairo_t* cr, const Rect& r, const Envelope& in, const Envelope& out, const TimeScale& ts,
               double seconds) {
    panelFrame(cr, r, "Gain change: output peak over input peak (dB)");
    const auto& a = in.bins();
    const auto& b = out.bins();
    const size_t n = std::min(a.size(), b.size());
    std::vector<double> change(n, 0.0);
    std::vector<bool> audible(n, false);
    double largest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // Skipped bins stay marked as not audible: they get no bar and do not affect the choice of
        // range.
        if (a[i].peak < kGainFloor) continue;
        audible[i] = true;
        // The floor of 1e-9 keeps the logarithm finite when the output bin is silent. An input
        // peak of 0.1 then gives -160 dB, which widens the range to 24 and is clamped when drawn.
        change[i] = 20.0 * std::log10(std::max(static_cast<double>(b[i].peak), 1e-9) / a[i].peak);
        largest = std::max(largest, std::fabs(change[i]));
    }
    // Subtle programs get a finer scale: 6, 12 or 24 dB each way.
    const double range = largest <= 6.0 ? 6.0 : largest <= 12.0 ? 12.0 : kMaxGainRangeDb;
    const double mid = r.y + r.h / 2;
    // Pixels per dB, leaving 4 pixels free at the top and bottom. For the panel height of 170 and
    // a range of 6 dB that is 81 / 6 = 13.5.
    const double scale = (r.h / 2 - 4) / range;

    cairo_set_line_width(cr, 1.0);
    for (double db : {-range / 2, range / 2}) {
        setRgb(cr, 0xFFFFFF, 0.08);
        cairo_move_to(cr, r.x, std::round(mid - db * scale) + 0.5);
        cairo_line_to(cr, r.x + r.w, std::round(mid - db * scale) + 0.5);
        cairo_stroke(cr);
    }
    setRgb(cr, 0xFFFFFF, 0.25);
    cairo_move_to(cr, r.x, std::round(mid) + 0.5);
    cairo_line_to(cr, r.x + r.w, std::round(mid) + 0.5);
    cairo_stroke(cr);
    timeAxis(cr, r, seconds, true);
    for (double db : {range, range / 2, 0.0, -range / 2, -range}) {
        char label[16];
        std::snprintf(label, sizeof label, db == 0.0 ? "0" : "%+.0f", db);
        text(cr, r.x - 6, mid - db * scale + 4, label, 11, 0x9AA0AA, true);
    }

    for (size_t i = 0; i < n; ++i) {
        if (!audible[i]) continue;
        const double db = std::clamp(change[i], -range, range);
        const double x0 = ts.x(r, i), x1 = ts.x(r, i + 1);
        setRgb(cr, db >= 0 ? 0x5BD17A : 0xE2566B, 0.9);
        // A rectangle starts at its top edge: mid for a cut, above mid for a boost. At 13.5 pixels
        // per dB, +3 dB is a bar 40.5 pixels high. The minimum width keeps bars visible when bins
        // are narrower than a pixel.
        cairo_rectangle(cr, x0, std::min(mid, mid - db * scale), std::max(x1 - x0, 1.0), std::fabs(db * scale));
        cairo_fill(cr);
    }
    text(cr, r.x + r.w - 6, r.y + 16, "louder", 11, 0x5BD17A, true);
    text(cr, r.x + r.w - 6, r.y + r.h - 8, "softer", 11, 0xE2566B, true);
}

}  // namespace

void writeEnvelopePlot(const std::string& path, const std::string& shownName, const PlotRequest& request) {
    // Both handles are owned by unique_ptr, so the throws below release them too.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, kPlotHeight), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();

    setRgb(cr, 0x111317);
    cairo_paint(cr);
    text(cr, kMargin, 30, request.title, 16, 0xFFFFFF, false, true);

    const double seconds = request.sampleRate > 0 ? static_cast<double>(request.frames) / request.sampleRate : 0.0;
    const double width = kPlotWidth - 2 * kMargin;
    // The first panel ends at y 370 and the second starts at 410, which leaves room for its
    // caption. That one ends at 580, with the time labels below it inside the height of 620.
    const Rect envelope{kMargin, 70, width, 300};
    const Rect gain{kMargin, 410, width, 170};
    // Without both envelopes the picture holds only the background and the title.
    if (request.input && request.output) {
        const TimeScale ts{request.input->framesPerBin(), request.frames};
        envelopePanel(cr, envelope, *request.input, *request.output, ts, seconds);
        gainPanel(cr, gain, *request.input, *request.output, ts, seconds);
    }

    cairo_surface_flush(surface.get());
    // A Cairo context keeps its first error and ignores later drawing, so one check here covers
    // the calls above, including a failed creation of the surface.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot draw '" + shownName + "': " + cairo_status_to_string(cairo_status(cr)));
    }
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot write '" + shownName + "': " + cairo_status_to_string(written));
    }
}

}  // namespace korven::render
