// Knobs: the value text, the cached supersampled face and the knob widget.
#pragma once

#include <string>

#include "draw/canvas.h"
#include "draw/surfaces.h"
#include "editor/layout.h"

namespace korven::editor {

// The text under a knob for stored value v; never a negative zero.
std::string knobValueText(const KnobSpec& knob, float v);

// Formats like "%.{decimals}f" (with '+' when plusSign), showing a value that reads as
// zero as a positive zero.
std::string formatSignedValue(float value, int decimals, bool plusSign);

// The face for radius r (clamped to 10..72), rendered on first use and kept in the cache.
const draw::Bitmap* knobFace(draw::Canvas& c, draw::KnobFaceCache& cache, int r);
std::unique_ptr<draw::Bitmap> renderKnobFace(draw::Canvas& c, int r);

struct KnobLook {
    float cx, cy, r;
    float value;
    std::u16string caption;
    std::u16string valueText;
    bool bipolar;
    bool hovered;
    bool typing;
    bool dragging;
    bool amber;
};

void drawKnob(draw::Canvas& c, draw::KnobFaceCache& cache, const KnobLook& knob);

// Centres a cached face of radius r at (cx, cy) at its own pixel size.
void drawKnobFace(draw::Canvas& c, draw::KnobFaceCache& cache, float cx, float cy, float r);

// An arc of radius rho around (cx, cy).
void drawCircleArc(draw::Canvas& c, float cx, float cy, float rho, float start, float sweep, const draw::Pen& pen);

}  // namespace korven::editor
