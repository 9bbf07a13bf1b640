// Rounded corners on X11, the shape the Windows windows get from a rounded region: the
// editor's 12 x 12 corner ellipses, the update panel's scaled ones.
#pragma once

struct _XDisplay;

namespace korven::platform {

// Shapes window to a width x height rectangle with rounded corners; nothing where the
// server has no shape extension or the window is too small for corners.
void applyRoundedShape(_XDisplay* display, unsigned long window, int width, int height, int radius = 6);

}  // namespace korven::platform
