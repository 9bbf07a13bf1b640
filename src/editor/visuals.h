// What the engine is doing, drawn from the meter feed and the editor's animated state:
// surge and gain meters, the monolith, the differential scope, input and output meters.
#pragma once

#include "draw/canvas.h"

namespace korven::editor {

class EditorPort;

void drawMeterBoxes(draw::Canvas& c);  // static layer: both meter boxes, labels and tracks
void drawSurgeGainMeters(draw::Canvas& c, float smoothedSurge, float smoothedGainDb);
void drawMonolith(draw::Canvas& c, EditorPort& plugin);
void drawScopeBox(draw::Canvas& c);  // static layer: box, grid and zero line
void drawScope(draw::Canvas& c, const EditorPort& plugin);
void drawInOutMeters(draw::Canvas& c, float inPeak, float outPeak);

// The scope's points for ring position w: 256 points from the oldest entry to the newest.
void scopePoints(const float* in, const float* delta, int writeIndex, std::vector<draw::PointF>& inPoints,
                 std::vector<draw::PointF>& deltaPoints);

}  // namespace korven::editor
