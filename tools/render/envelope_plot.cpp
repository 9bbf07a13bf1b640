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
constexpr double kGainRangeDb = 24.0;

void setRgb(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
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
    cairo_move_to(cr, alignRight ? x - ext.x_advance : x, y);
    cairo_show_text(cr, s.c_str());
}

void panelFrame(cairo_t* cr, const Rect& r, const std::string& caption) {
    setRgb(cr, 0x1B1E24);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_fill(cr);
    setRgb(cr, 0x3A3F4A);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
    cairo_stroke(cr);
    text(cr, r.x, r.y - 8, caption, 13, 0xC8CCD4, false, true);
}

// Seconds along the bottom of a panel, with faint vertical grid lines.
void timeAxis(cairo_t* cr, const Rect& r, double seconds, bool labels) {
    if (seconds <= 0) return;
    const double steps[] = {0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600};
    double step = steps[std::size(steps) - 1];
    for (double s : steps) {
        if (seconds / s <= 12) {
            step = s;
            break;
        }
    }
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
        const double frame = std::min<double>(static_cast<double>(bin) * framesPerBin, static_cast<double>(frames));
        return r.x + r.w * frame / std::max<int64_t>(frames, 1);
    }
};

void envelopePanel(cairo_t* cr, const Rect& r, const Envelope& in, const Envelope& out, const TimeScale& ts,
                   double seconds) {
    panelFrame(cr, r, "Peak envelope (linear, full scale = 1.0)");
    const auto& a = in.bins();
    const auto& b = out.bins();
    double top = 1.0;
    for (const auto& bin : a) top = std::max(top, static_cast<double>(bin.peak));
    for (const auto& bin : b) top = std::max(top, static_cast<double>(bin.peak));
    const double mid = r.y + r.h / 2;
    const double scale = (r.h / 2 - 4) / top;

    // Full-scale guides.
    setRgb(cr, 0xFFFFFF, 0.12);
    cairo_set_line_width(cr, 1.0);
    for (double level : {1.0, -1.0}) {
        cairo_move_to(cr, r.x, std::round(mid - level * scale) + 0.5);
        cairo_line_to(cr, r.x + r.w, std::round(mid - level * scale) + 0.5);
    }
    cairo_stroke(cr);
    timeAxis(cr, r, seconds, false);
    text(cr, r.x - 6, mid - scale + 4, "+1", 11, 0x9AA0AA, true);
    text(cr, r.x - 6, mid + 4, "0", 11, 0x9AA0AA, true);
    text(cr, r.x - 6, mid + scale + 4, "-1", 11, 0x9AA0AA, true);

    // Input as a filled mirror image, output as an outline over it.
    auto mirrored = [&](const std::vector<EnvelopeBin>& bins) {
        const size_t n = bins.size();
        cairo_move_to(cr, r.x, mid);
        for (size_t i = 0; i < n; ++i) {
            cairo_line_to(cr, ts.x(r, i), mid - bins[i].peak * scale);
            cairo_line_to(cr, ts.x(r, i + 1), mid - bins[i].peak * scale);
        }
        for (size_t i = n; i-- > 0;) {
            cairo_line_to(cr, ts.x(r, i + 1), mid + bins[i].peak * scale);
            cairo_line_to(cr, ts.x(r, i), mid + bins[i].peak * scale);
        }
        cairo_close_path(cr);
    };
    mirrored(a);
    setRgb(cr, 0x8A93A6, 0.55);
    cairo_fill(cr);
    mirrored(b);
    setRgb(cr, 0xFF8A2B, 0.18);
    cairo_fill_preserve(cr);
    setRgb(cr, 0xFF8A2B, 0.95);
    cairo_set_line_width(cr, 1.0);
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
    panelFrame(cr, r, "Gain change, output peak over input peak (dB)");
    const auto& a = in.bins();
    const auto& b = out.bins();
    const size_t n = std::min(a.size(), b.size());
    const double mid = r.y + r.h / 2;
    const double scale = (r.h / 2 - 4) / kGainRangeDb;

    setRgb(cr, 0xFFFFFF, 0.08);
    cairo_set_line_width(cr, 1.0);
    for (double db : {-12.0, 12.0}) {
        cairo_move_to(cr, r.x, std::round(mid - db * scale) + 0.5);
        cairo_line_to(cr, r.x + r.w, std::round(mid - db * scale) + 0.5);
    }
    cairo_stroke(cr);
    setRgb(cr, 0xFFFFFF, 0.25);
    cairo_move_to(cr, r.x, std::round(mid) + 0.5);
    cairo_line_to(cr, r.x + r.w, std::round(mid) + 0.5);
    cairo_stroke(cr);
    timeAxis(cr, r, seconds, true);
    for (double db : {24.0, 12.0, 0.0, -12.0, -24.0}) {
        char label[16];
        std::snprintf(label, sizeof label, "%+.0f", db);
        text(cr, r.x - 6, mid - db * scale + 4, db == 0 ? "0" : label, 11, 0x9AA0AA, true);
    }

    // Bins where the input is nearly silent say nothing about the shaping; leave them out.
    const double floor = 1e-4;
    for (size_t i = 0; i < n; ++i) {
        if (a[i].peak < floor) continue;
        const double db = std::clamp(20.0 * std::log10(std::max(static_cast<double>(b[i].peak), 1e-9) / a[i].peak),
                                     -kGainRangeDb, kGainRangeDb);
        const double x0 = ts.x(r, i), x1 = ts.x(r, i + 1);
        setRgb(cr, db >= 0 ? 0x5BD17A : 0xE2566B, 0.9);
        cairo_rectangle(cr, x0, std::min(mid, mid - db * scale), std::max(x1 - x0, 1.0), std::fabs(db * scale));
        cairo_fill(cr);
    }
}

}  // namespace

void writeEnvelopePlot(const std::string& path, const std::string& shownName, const PlotRequest& request) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, kPlotHeight), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();

    setRgb(cr, 0x111317);
    cairo_paint(cr);
    text(cr, kMargin, 30, request.title, 16, 0xFFFFFF, false, true);

    const double seconds = request.sampleRate > 0 ? static_cast<double>(request.frames) / request.sampleRate : 0.0;
    const double width = kPlotWidth - 2 * kMargin;
    const Rect envelope{kMargin, 70, width, 300};
    const Rect gain{kMargin, 410, width, 170};
    if (request.input && request.output) {
        const TimeScale ts{request.input->framesPerBin(), request.frames};
        envelopePanel(cr, envelope, *request.input, *request.output, ts, seconds);
        gainPanel(cr, gain, *request.input, *request.output, ts, seconds);
    }

    cairo_surface_flush(surface.get());
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot draw '" + shownName + "': " + cairo_status_to_string(cairo_status(cr)));
    }
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (written != CAIRO_STATUS_SUCCESS) {
        throw ToolError("cannot write '" + shownName + "': " + cairo_status_to_string(written));
    }
}

}  // namespace korven::render
