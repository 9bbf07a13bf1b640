// Where a new frame differs from the one the frame buffer holds: the drawing calls that
// are new, gone or out of their former order, as pixel rectangles that do not overlap.
#pragma once

#include <vector>

#include "draw/display_list.h"
#include "editor/layout.h"

namespace korven::editor {

std::vector<Rect> frameDamage(const draw::DisplayList& shown, const draw::DisplayList& next, int cx, int cy);

// A pixel rectangle of a cx x cy frame in base units.
draw::RectF baseUnits(Rect pixels, int cx, int cy);

}  // namespace korven::editor
