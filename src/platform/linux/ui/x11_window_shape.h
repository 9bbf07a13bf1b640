// The editor's rounded corners on X11, the shape the Windows editor gives its window
// with a rounded region (12 x 12 corner ellipses).
#pragma once

struct _XDisplay;

namespace korven::platform {

// Shapes window to a width x height rectangle with rounded corners; nothing where the
// server has no shape extension or the window is too small for corners.
void applyRoundedShape(_XDisplay* display, unsigned long window, int width, int height);

}  // namespace korven::platform
