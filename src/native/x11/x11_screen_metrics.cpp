#include "native/x11/x11_screen_metrics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korven::platform {
namespace {

bool inDpiRange(double dpi) { return dpi >= 72.0 && dpi <= 480.0; }

// One CARDINAL list property of the root window; false when it is missing or short.
bool rootCardinals(Display* display, const char* name, long offset, long count, long* out) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, DefaultRootWindow(display), property, offset, count, False,
                                         XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
                      type == XA_CARDINAL && format == 32 && items == static_cast<unsigned long>(count);
    // Format 32 items come as longs, whatever the size of a long.
    if (read) std::memcpy(out, data, sizeof(long) * static_cast<size_t>(count));
    if (data != nullptr) XFree(data);
    return read;
}

}  // namespace

ScreenArea workArea(Display* display) {
    const int screen = DefaultScreen(display);
    ScreenArea area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    long desktop = 0;
    if (!rootCardinals(display, "_NET_CURRENT_DESKTOP", 0, 1, &desktop)) desktop = 0;
    long box[4] = {};
    if (rootCardinals(display, "_NET_WORKAREA", desktop * 4, 4, box) && box[2] > 0 && box[3] > 0) {
        area = {static_cast<int>(box[0]), static_cast<int>(box[1]), static_cast<int>(box[2]), static_cast<int>(box[3])};
    }
    return area;
}

int screenDpi(Display* display) {
    // "Xft.dpi:\t144" among the resources the desktop set on the root window.
    if (const char* resources = XResourceManagerString(display)) {
        for (const char* line = resources; line != nullptr && *line != '\0';) {
            if (std::strncmp(line, "Xft.dpi:", 8) == 0) {
                const double dpi = std::strtod(line + 8, nullptr);
                if (inDpiRange(dpi)) return static_cast<int>(std::lround(dpi));
                break;
            }
            line = std::strchr(line, '\n');
            if (line != nullptr) ++line;
        }
    }
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres > 0) {
        const double dpi = DisplayWidth(display, screen) * 25.4 / millimetres;
        if (inDpiRange(dpi)) return static_cast<int>(std::lround(dpi));
    }
    return 96;
}

}  // namespace korven::platform
