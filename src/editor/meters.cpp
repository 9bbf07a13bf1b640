/*
 * Paints the surge, gain and in/out level bars in two layers. drawMeterBoxes puts down the frames,
 * captions and empty tracks; the other two functions lay numbers and coloured fills over them at
 * the same hard-coded coordinates, so a track that moves has to move in both places. Nothing is
 * remembered between calls: each bar comes from the arguments alone, clamped so that no fill
 * leaves its track.
 */
#include <algorithm>
#include <cmath>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "editor/knob.h"
#include "editor/visuals.h"

namespace korven::editor {

using namespace draw;

// The boxes, labels and empty tracks never change and nothing under them does: they are
// drawn once with the static layer.
void drawMeterBoxes(Canvas& c) {
    using namespace palette;
    const Brush inset = Brush::solid(InsetFill);
    const Pen insetPen = Pen::solid(InsetBorder, 1.0f);
    const Font label = boldFont(8.5f);
    roundedRect(c, 34, 522, 252, 96, 6, &inset, &insetPen);
    drawTextIn(c, u"TRANSIENT SURGE DELTA", label, {44, 530, 160, 14}, FormatLeft, TextLabel);
    c.fillRect({44, 548, 232, 8}, Brush::solid(TrackFill));
    drawTextIn(c, u"APPLIED GAIN", label, {44, 570, 120, 14}, FormatLeft, TextLabel);
    c.fillRect({44, 588, 232, 8}, Brush::solid(TrackFill));

    roundedRect(c, 854, 598, 252, 48, 6, &inset, &insetPen);
    drawTextIn(c, u"IN", label, {862, 605, 28, 14}, FormatLeft, TextDim);
    c.fillRect({892, 608, 202, 7}, Brush::solid(TrackFill));
    drawTextIn(c, u"OUT", label, {862, 625, 28, 14}, FormatLeft, TextDim);
    c.fillRect({892, 628, 202, 7}, Brush::solid(TrackFill));
}

void drawSurgeGainMeters(Canvas& c, float smoothedSurge, float smoothedGainDb) {
    using namespace palette;
    const Font label = boldFont(8.5f);
    const float p = std::clamp(smoothedSurge * 100.0f, 0.0f, 100.0f);
    drawTextIn(c, widen(formatSignedValue(p, 0, false) + "%"), label, {204, 530, 72, 14}, FormatRight, Amber);
    const float s = std::clamp(smoothedSurge, 0.0f, 1.0f);
    // The gradient spans the whole track, not the fill, so a short bar shows just its cyan end. A
    // surge of 0.25 fills 58 of the 232 units.
    if (s > 0.01f) c.fillRect({44, 548, 232 * s, 8}, Brush::linear({44, 548}, {276, 548}, Cyan, Amber));

    // Zeroing a tiny gain keeps colour and text in step: -0.04 dB would otherwise read as a
    // positive zero in cyan.
    const float g = std::fabs(smoothedGainDb) < 0.05f ? 0.0f : smoothedGainDb;
    drawTextIn(c, widen(formatSignedValue(g, 1, true) + " dB"), label, {170, 570, 106, 14}, FormatRight,
               g >= 0 ? Amber : Cyan);
    // The bar grows both ways from 160, the middle of the track (44 + 232 / 2), and is full at 18
    // dB. At -9 dB u is -0.5, so the fill starts at 102 and is 58 wide.
    const float u = std::clamp(g / 18.0f, -1.0f, 1.0f);
    if (u > 0.01f) {
        c.fillRect({160, 588, 116 * u, 8}, Brush::solid(Amber));
    } else if (u < -0.01f) {
        c.fillRect({160 + 116 * u, 588, -116 * u, 8}, Brush::solid(Cyan));
    }
    // Drawn after the fill, so the centre mark stays visible on top of it.
    c.drawLine({160, 586}, {160, 598}, Pen::solid(0xB4D2E0F0, 1.0f));
}

void drawInOutMeters(Canvas& c, float inPeak, float outPeak) {
    using namespace palette;
    const float in = std::clamp(inPeak, 0.0f, 1.0f);
    const float out = std::clamp(outPeak, 0.0f, 1.0f);
    if (in > 0.005f) c.fillRect({892, 608, 202 * in, 7}, Brush::solid(Cyan));
    if (out > 0.005f) c.fillRect({892, 628, 202 * out, 7}, Brush::solid(Amber));
}

}  // namespace korven::editor
