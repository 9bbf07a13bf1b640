/*
 * Draws the scope as a fixed box with a grid and, over it, two traces taken from the engine's
 * sample rings. drawScope copies both rings and the write index out of atomics, scopePoints turns
 * the copies into canvas points, and the delta trace goes on last, over the input. Box, grid and
 * point math repeat the same rectangle, x 332 to 808 and y 356 to 644, so its numbers have to
 * change together.
 */
#include <algorithm>

#include "draw/palette.h"
#include "draw/widgets.h"
#include "dsp/engine_state.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/visuals.h"
#include "model/plugin_model.h"

namespace korven::editor {

using namespace draw;

void drawScopeBox(Canvas& c) {
    const Brush inset = Brush::solid(palette::InsetFill);
    const Pen insetPen = Pen::solid(palette::InsetBorder, 1.0f);
    roundedRect(c, 332, 356, 476, 288, 7, &inset, &insetPen);
    const Pen grid = Pen::solid(0x1C6886AA, 1.0f);
    for (int i = 1; i <= 5; ++i) {
        // Six bands of 48 give lines at 404, 452, 500, 548 and 596; the middle one is covered by
        // the stronger zero line.
        const float y = 356.0f + 288.0f * i / 6.0f;
        c.drawLine({333, y}, {807, y}, grid);
    }
    for (int j = 1; j <= 7; ++j) {
        const float x = 332.0f + 476.0f * j / 8.0f;
        c.drawLine({x, 357}, {x, 643}, grid);
    }
    c.drawLine({333, 500}, {807, 500}, Pen::solid(0x41607A98, 1.0f));
}

void scopePoints(const float* in, const float* delta, int writeIndex, std::vector<PointF>& inPoints,
                 std::vector<PointF>& deltaPoints) {
    inPoints.resize(256);
    deltaPoints.resize(256);
    // % keeps the sign of a negative index, so the ring size is added before the second %: -3
    // becomes kScopePoints - 3.
    const int w = ((writeIndex % dsp::kScopePoints) + dsp::kScopePoints) % dsp::kScopePoints;
    for (int i = 0; i < 256; ++i) {
        // Takes every second entry, starting at the write position and wrapping at the ring's end.
        const int k = (w + 2 * i) % dsp::kScopePoints;
        const float a = std::clamp(in[k], -1.0f, 1.0f);
        const float d = std::clamp(delta[k], -1.0f, 1.0f);
        // 255 steps of 476 / 255 put the last point at 808, the box's right edge.
        const float x = 332.0f + static_cast<float>(i) * 1.8666667f;
        // Full scale reaches 115.2 from the zero line for the input and 120.96 for the delta, both
        // inside the half height of 144.
        const float inScale = 0.4f * 288.0f;
        const float deltaScale = 0.42f * 288.0f;
        inPoints[i] = {x, 500.0f - inScale * a};
        deltaPoints[i] = {x, 500.0f - deltaScale * d};
    }
}

void drawScope(Canvas& c, const EditorPort& plugin) {
    float in[dsp::kScopePoints];
    float delta[dsp::kScopePoints];
    // The rings of an audio that stopped are stale: the trace lies on its zero line.
    const bool stopped = plugin.editorState().audioStopped;
    for (int k = 0; k < dsp::kScopePoints; ++k) {
        // Relaxed loads keep each value whole but order nothing between them, so one picture may
        // mix older and newer entries.
        in[k] = stopped ? 0.0f : plugin.model().engine.scope.scopeIn[k].load(std::memory_order_relaxed);
        delta[k] = stopped ? 0.0f : plugin.model().engine.scope.scopeDelta[k].load(std::memory_order_relaxed);
    }
    std::vector<PointF> inPoints, deltaPoints;
    scopePoints(in, delta, plugin.model().engine.scope.scopeWriteIndex.load(std::memory_order_relaxed), inPoints, deltaPoints);
    c.drawPolyline(inPoints, Pen::solid(0x966EC4E8, 1.6f));
    c.drawPolyline(deltaPoints, Pen::solid(palette::Amber, 2.1f));

    const Font legend = boldFont(8.5f);
    drawTextIn(c, u"IN (GLACIER)", legend, {344, 364, 92, 16}, FormatLeft, palette::Cyan);
    drawTextIn(c, u"DELTA SPIKE (AMBER)", legend, {440, 364, 136, 16}, FormatLeft, palette::Amber);
    const bool hit = plugin.editorState().smoothedSurge > 0.2f;
    drawButton(c, 690, 364, 108, 20, hit ? u"TRANSIENT HIT" : u"MONITOR IDLE", hit, true, false, 8.5f, 4);
}

}  // namespace korven::editor
