// The "KEY:" box that shows the text typed for a knob.
#pragma once

#include "draw/canvas.h"
#include "editor/value_entry.h"

namespace korven::editor {

// Top of the box for a knob: above it, or below when that would leave the canvas.
float valueEntryBoxTop(float cy, float r);
void drawValueEntryBox(draw::Canvas& c, float cx, float cy, float r, const ValueEntry& entry);

}  // namespace korven::editor
