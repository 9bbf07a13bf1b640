#include "native/x11/x11_window_shape.h"

#include <cmath>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace korven::platform {

void applyRoundedShape(Display* display, Window window, int width, int height, int radius) {
    int eventBase = 0, errorBase = 0;
    if (radius < 1 || width < 2 * radius || height < 2 * radius) return;
    if (!XShapeQueryExtension(display, &eventBase, &errorBase)) return;
    std::vector<XRectangle> rows;
    auto span = [&](int y, int inset, int h) {
        rows.push_back({static_cast<short>(inset), static_cast<short>(y), static_cast<unsigned short>(width - 2 * inset),
                        static_cast<unsigned short>(h)});
    };
    for (int y = 0; y < radius; ++y) {
        const double dy = radius - y - 0.5;
        const int inset = static_cast<int>(std::lround(radius - std::sqrt(radius * radius - dy * dy)));
        span(y, inset, 1);
        span(height - 1 - y, inset, 1);
    }
    span(radius, 0, height - 2 * radius);
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rows.data(), static_cast<int>(rows.size()), ShapeSet,
                            Unsorted);
}

}  // namespace korven::platform
