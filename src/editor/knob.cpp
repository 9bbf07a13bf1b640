/*
 * Draws a knob in layers: ticks, a cached face bitmap, the value arc, the pointer and the texts.
 * Faces are rendered once per whole-pixel radius and kept in the caller's cache, while everything
 * that depends on the value or the mouse is drawn anew each time. The text helpers turn a stored
 * parameter value into the number and unit shown.
 */
#include "editor/knob.h"

#include <algorithm>
#include <cmath>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "model/number_text.h"

namespace korven::editor {

using namespace draw;
namespace {

constexpr float kPi = 3.14159265358979f;

// Degrees grow clockwise from the right because y points down: 135 is lower left, 270 straight up,
// 405 lower right.
PointF polar(float cx, float cy, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {cx + radius * std::cos(a), cy + radius * std::sin(a)};
}

}  // namespace

std::string formatSignedValue(float value, int decimals, bool plusSign) {
    std::string text = formatFixed(static_cast<double>(value), decimals, plusSign);
    // "-0", "-0.0": a value that rounds to zero reads as a positive zero.
    if (!text.empty() && text[0] == '-' &&
        text.find_first_not_of("0.", 1) == std::string::npos) {
        // With one decimal, -0.04 formats as "-0.0" and becomes "+0.0", or "0.0" without plusSign;
        // "-0.5" has a digit other than zero and is left alone.
        text[0] = '+';
        if (!plusSign) text.erase(0, 1);
    }
    return text;
}

std::string knobValueText(const KnobSpec& knob, float v) {
    const ParamRow& row = kParamTable[knob.param];
    // "%" sits close to the number, other units after a space.
    const std::string unit = row.unitText;
    const std::string suffix = unit.empty() || unit == "%" ? unit : " " + unit;
    return formatSignedValue(toReal(row.unit, v), row.knob.decimals, row.plusSign) + suffix;
}

// Draws the face at four times its size and scales it down, which smooths the edges. The 12 extra
// pixels leave 6 on each side for the shadow: r = 30 gives S = 72 and B = 288, with the disc from
// 24 to 264. Returns null when a bitmap or canvas cannot be made.
std::unique_ptr<Bitmap> renderKnobFace(Canvas& c, int r) {
    const int S = 2 * r + 12;
    const int B = 4 * S;
    std::unique_ptr<Bitmap> large = c.createBitmap(B, B);
    if (!large) return nullptr;
    {
        std::unique_ptr<Canvas> g = c.bitmapCanvas(*large);
        if (!g) return nullptr;
        const float cc = B / 2.0f;
        const float R = 4.0f * r;
        const float t = cc - R;
        const float D = 2.0f * R;
        // Five faint ellipses, the largest first, overlap into a soft shadow; each is widened
        // evenly about the centre line and shifted down.
        for (int n = 5; n >= 1; --n) {
            g->fillEllipse({t - 1.15f * n, t + 3.51f * n, D + 2.3f * n, D + 2.3f * n}, Brush::solid(0x1A000000));
        }
        g->fillEllipse({t, t, D, D}, Brush::solid(0xFF070A10));
        g->strokeEllipse({t, t, D, D}, Pen::solid(0xD2243042, 5.4f));
        const float q = 0.8f * R;
        const RectF face{cc - q, cc - q, 2 * q, 2 * q};
        g->fillEllipse(face, Brush::linear({cc - q, cc - q}, {cc + q, cc + q}, 0xFF242C3A, 0xFF0B0E15));
        g->strokeEllipse(face, Pen{Brush::linear({cc, cc - q}, {cc, cc + q}, 0xB48EB2D6, 0x41243040), 5.2f, false});
        const float k = 0.61f * R;
        const RectF cap{cc - k, cc - k, 2 * k, 2 * k};
        g->fillEllipse(cap, Brush::linear({cc, cc - k}, {cc, cc + k}, 0xFF161C26, 0xFF0A0D13));
        g->strokeEllipse(cap, Pen::solid(0x73485C74, 3.6f));
    }
    std::unique_ptr<Bitmap> result = c.createBitmap(S, S);
    if (!result) return nullptr;
    {
        std::unique_ptr<Canvas> g = c.bitmapCanvas(*result);
        if (!g) return nullptr;
        g->drawBitmap(*large, {0, 0, static_cast<float>(S), static_cast<float>(S)}, true);
    }
    return result;
}

const Bitmap* knobFace(Canvas& c, KnobFaceCache& cache, int r) {
    // Bounds the size of the bitmaps and the number of cache entries: a radius of 100 shares the
    // face made for 72.
    const int key = std::clamp(r, 10, 72);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<Bitmap> face = renderKnobFace(c, key);
    // A failure is not cached, so the next paint tries again. The pointer returned otherwise
    // belongs to the cache and dies with its entry.
    if (!face) return nullptr;
    return cache.emplace(key, std::move(face)).first->second.get();
}

void drawKnobFace(Canvas& c, KnobFaceCache& cache, float cx, float cy, float r) {
    const Bitmap* face = knobFace(c, cache, static_cast<int>(std::lround(r)));
    if (!face) return;
    const float w = static_cast<float>(face->width());
    const float h = static_cast<float>(face->height());
    // Drawn at the bitmap's own size, so a radius outside 10..72 gets a face that no longer fits
    // its arcs.
    c.drawBitmap(*face, {cx - w / 2, cy - h / 2, w, h});
}

void drawCircleArc(Canvas& c, float cx, float cy, float rho, float start, float sweep, const Pen& pen) {
    c.drawArc({cx - rho, cy - rho, 2 * rho, 2 * rho}, start, sweep, pen);
}

void drawKnob(Canvas& c, KnobFaceCache& cache, const KnobLook& k) {
    // Without the clamp, a value outside 0..1 would turn the pointer past the ends of the track.
    const float v = std::clamp(k.value, 0.0f, 1.0f);
    const float cx = k.cx, cy = k.cy, r = k.r;
    const bool large = r >= 28.0f;

    const Pen tickPen = Pen::solid(0x5F768AA6, 1.0f);
    // Eleven ticks 27 degrees apart span the 270 degree track; both ends and the middle are
    // longer.
    for (int i = 0; i <= 10; ++i) {
        const float angle = 135.0f + 27.0f * i;
        const float outer = (i == 0 || i == 5 || i == 10) ? r + 5.2f : r + 3.8f;
        c.drawLine(polar(cx, cy, r + 2.2f, angle), polar(cx, cy, outer, angle), tickPen);
    }

    drawKnobFace(c, cache, cx, cy, r);

    const float rho = r - 1.5f;
    drawCircleArc(c, cx, cy, rho, 135.0f, 270.0f, Pen::solid(0xFF1E2838, large ? 3.2f : 2.5f, true));

    const Argb base = k.amber ? palette::Amber : palette::Cyan;
    const Argb light = k.amber ? palette::AmberLight : palette::CyanLight;

    // A bipolar arc grows from the top, either way; others grow from the lower left. For v = 0.25
    // the bipolar sweep is -67.5 from 270 and the plain one 67.5 from 135, and both end at 202.5,
    // where the pointer stands.
    const float sweep = k.bipolar ? (v - 0.5f) * 270.0f : v * 270.0f;
    const float start = k.bipolar ? 270.0f : 135.0f;
    // Within a degree of its starting point, about 0.0037 of the range, the arc is left out.
    if (std::fabs(sweep) > 1.0f) {
        // The wide translucent arc goes first, as a glow under the solid one; dragging doubles its
        // alpha.
        drawCircleArc(c, cx, cy, rho, start, sweep,
                      Pen::solid(withAlpha(base, k.dragging ? 0x4C : 0x26), large ? 6.0f : 4.8f, true));
        drawCircleArc(c, cx, cy, rho, start, sweep,
                      Pen::solid((k.hovered || k.dragging) ? light : base, large ? 3.2f : 2.55f, true));
    }

    if (k.typing) {
        const float ring = r + 6.5f;
        c.strokeEllipse({cx - ring, cy - ring, 2 * ring, 2 * ring}, Pen::solid(0xA588D6F6, 1.3f));
    }

    // The same mapping as the arc's, so a change to the 135 or 270 degrees must be made in the
    // ticks, track, sweep and here together.
    const float a = v * 270.0f + 135.0f;
    const PointF tip = polar(cx, cy, 0.65f * r, a);
    c.drawLine(polar(cx, cy, 0.22f * r, a), tip, Pen::solid(0xFFEAF2FC, large ? 2.4f : 2.0f, true));
    c.fillEllipse({tip.x - 1.4f, tip.y - 1.4f, 2.8f, 2.8f}, Brush::solid(light));

    if (!k.caption.empty()) {
        drawTextIn(c, k.caption, boldFont(large ? 10.0f : 9.0f), {cx, cy - r - 15, 0, 0}, FormatCenter,
                   k.hovered ? light : palette::TextKnobCaption);
    }
    if (!k.valueText.empty()) {
        drawTextIn(c, k.valueText, regularFont(large ? 10.5f : 9.5f), {cx, cy + r + 15.5f, 0, 0}, FormatCenter,
                   (k.hovered || k.dragging) ? light : palette::TextValue);
    }
}

}  // namespace korven::editor
