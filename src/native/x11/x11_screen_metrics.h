// What the update panel sizes itself by on X11: the work area of the screen (the window
// manager's, less its panels, where it says) and the screen's dots per inch.
#pragma once

struct _XDisplay;

namespace korven::platform {

struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The current desktop's _NET_WORKAREA; the whole screen where there is none.
ScreenArea workArea(_XDisplay* display);

// The Xft.dpi resource when it lies in 72..480; else the screen's pixels per inch from
// its size in millimetres, when in that range; else 96.
int screenDpi(_XDisplay* display);

}  // namespace korven::platform
