/*
 * Paints the large centre knob, which shows parameter 0, from back to front: glow, ripples,
 * turning arcs, cached face, value arc, pointer and texts. The value comes from the model;
 * ripples, spin angles and the smoothed gain are read from the editor state and not advanced here.
 * One signed offset from the middle, t, drives the percentage, the arc and the pointer, so these
 * agree.
 */
#include <algorithm>
#include <cmath>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/knob.h"
#include "editor/value_entry_box.h"
#include "editor/visuals.h"
#include "model/plugin_model.h"

namespace korven::editor {

using namespace draw;
namespace {

constexpr float kCx = 570.0f;
constexpr float kCy = 204.0f;
constexpr float kPi = 3.14159265358979f;

// Degrees run clockwise from the right because y grows downwards: 270 is straight up, giving y =
// kCy - radius.
PointF polar(float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {kCx + radius * std::cos(a), kCy + radius * std::sin(a)};
}

}  // namespace

void drawMonolith(Canvas& c, EditorPort& plugin) {
    using namespace palette;
    const EditorState& ed = plugin.editorState();
    // A stored 0.5 is the neutral middle. A stored 0.75 gives t = 0.25, which reads as +50 percent
    // and sweeps 67.5 degrees.
    const float t = plugin.model().param(0) - 0.5f;
    float pct = t * 200.0f;
    if (std::fabs(pct) < 0.05f) pct = 0.0f;
    // target holds a parameter number, and 0 is this knob's.
    const bool typing = ed.valueEntry.target == 0;

    c.save();
    c.intersectClip({320, 86, 500, 266});

    Path halo;
    const RectF haloBox{466, 100, 208, 208};
    halo.addEllipse(haloBox);
    c.fillPath(halo, Brush::pathGradient(haloBox, pct > 0.5f ? 0x24E2BC7A : 0x226EC4E8, 0x00000000));

    for (const Ripple& ripple : ed.ripples) {
        // An alpha of 2 scales to 0.9 below, which truncates to 0, so such a ripple would be
        // invisible anyway.
        if (!ripple.active || ripple.alpha <= 2.0f) continue;
        const float rho = std::min(ripple.radius, 104.0f);
        // The clamp also keeps the value within one byte before it is shifted into the alpha
        // position.
        const uint32_t a = static_cast<uint32_t>(std::clamp(ripple.alpha * 0.45f, 0.0f, 180.0f));
        c.strokeEllipse({kCx - rho, kCy - rho, 2 * rho, 2 * rho}, Pen::solid((a << 24) | 0x00E2BC7Au, 1.6f));
    }

    const Pen outer = Pen::solid(0x466EC4E8, 1.2f);
    c.drawArc({474, 108, 192, 192}, ed.spinAngleOuter, 95.0f, outer);
    c.drawArc({474, 108, 192, 192}, ed.spinAngleOuter + 180.0f, 95.0f, outer);
    const Pen inner = Pen::solid(0x41E2BC7A, 1.4f);
    c.drawArc({484, 118, 172, 172}, ed.spinAngleInner, 70.0f, inner);
    c.drawArc({484, 118, 172, 172}, ed.spinAngleInner + 180.0f, 70.0f, inner);

    drawKnobFace(c, plugin.editorState().knobFaceCache, kCx, kCy, 68.0f);

    const RectF trackBox{504, 138, 132, 132};
    c.drawArc(trackBox, 135.0f, 270.0f, Pen::solid(0xFF1C2636, 5.0f, true));
    if (std::fabs(pct) > 0.1f) {
        // The sweep starts at the top and takes the sign of t, so negative values run
        // anticlockwise. At t = 0.5 it ends at 405 degrees, exactly where the track (135 + 270)
        // ends.
        const float sweep = t * 270.0f;
        const Argb colour = pct > 0 ? Amber : Cyan;
        c.drawArc(trackBox, 270.0f, sweep, Pen::solid(withAlpha(colour, 0x4B), 9.5f, true));
        c.drawArc(trackBox, 270.0f, sweep, Pen::solid(colour, 5.0f, true));
    }

    if (typing) c.strokeEllipse({497, 131, 146, 146}, Pen::solid(0xAF88D6F6, 1.4f));

    const float angle = t * 270.0f + 270.0f;
    c.drawLine(polar(34, angle), polar(52, angle), Pen::solid(0xFFECF4FC, 2.8f, true));

    // The text turns coloured later than the arc: at +0.3 percent the arc is already amber while
    // the number keeps the neutral colour.
    const Argb valueColour = pct > 0.5f ? AmberLight : (pct < -0.5f ? CyanLight : TextBright);
    drawTextIn(c, widen(formatSignedValue(pct, 1, true) + "%"), boldFont(22), {514, 188, 112, 32}, FormatCenter,
               valueColour);

    drawTextIn(c, u"<  SWEET (SOFTEN)", boldFont(8.5f), {336, 304, 150, 16}, FormatLeft, Cyan);
    drawTextIn(c, u"BITTER (PUNCH)  >", boldFont(8.5f), {654, 304, 150, 16}, FormatRight, Amber);

    const float gain = std::fabs(ed.smoothedGainDb) < 0.05f ? 0.0f : ed.smoothedGainDb;
    drawTextIn(c, widen("TRANSIENT GAIN: " + formatSignedValue(gain, 1, true) + " dB"), boldFont(9),
               {430, 328, 280, 16}, FormatCenter, TextLabel);

    c.restore();

    // Drawn after restore, so the clip set above does not apply to the entry box, and it lies over
    // the finished knob.
    if (typing) drawValueEntryBox(c, kCx, kCy, 68.0f, ed.valueEntry);
}

}  // namespace korven::editor
