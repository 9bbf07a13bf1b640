// The reusable widgets of the editor and the update panel: rounded rectangles,
// background, logo, section panels, buttons and status dots.
#pragma once

#include <string>

#include "draw/canvas.h"

namespace korven::draw {

// Fills (brush) and/or outlines (pen) a rounded rectangle; null skips that part.
void roundedRect(Canvas& c, float x, float y, float w, float h, float r, const Brush* brush, const Pen* pen);
// The path roundedRect fills: a plain rectangle when the corner diameter is <= 0.5.
Path roundedRectPath(float x, float y, float w, float h, float r);

void drawBackground(Canvas& c);
void drawScrew(Canvas& c, float x, float y);
void drawLogo(Canvas& c, float x, float y, float fontSize);
void drawSectionPanel(Canvas& c, float x, float y, float w, float h, const std::u16string& title, bool amberAccent,
                      float r);
void drawButton(Canvas& c, float x, float y, float w, float h, const std::u16string& text, bool active, bool amber,
                bool hovered, float fontSize, float r);
void drawStatusDot(Canvas& c, float x, Argb colour, bool dimmed, bool hovered);

// Draws text at a point (top-left, default format).
void drawTextAt(Canvas& c, const std::u16string& text, const Font& font, float x, float y, Argb colour);
// Draws text in a layout rectangle with a format.
void drawTextIn(Canvas& c, const std::u16string& text, const Font& font, RectF rect, const TextFormat& format,
                Argb colour);

}  // namespace korven::draw
