#include "platform/linux/ui/x11_window_shape.h"

#include <cmath>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace korven::platform {

void applyRoundedShape(Display* display, Window window, int width, int height) {
    constexpr int kRadius = 6;
    int eventBase = 0, errorBase = 0;
    if (width < 2 * kRadius || height < 2 * kRadius || !XShapeQueryExtension(display, &eventBase, &errorBase)) return;
    std::vector<XRectangle> rows;
    auto span = [&](int y, int inset, int h) {
        rows.push_back({static_cast<short>(inset), static_cast<short>(y), static_cast<unsigned short>(width - 2 * inset),
                        static_cast<unsigned short>(h)});
    };
    for (int y = 0; y < kRadius; ++y) {
        const double dy = kRadius - y - 0.5;
        const int inset = static_cast<int>(std::lround(kRadius - std::sqrt(kRadius * kRadius - dy * dy)));
        span(y, inset, 1);
        span(height - 1 - y, inset, 1);
    }
    span(kRadius, 0, height - 2 * kRadius);
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, rows.data(), static_cast<int>(rows.size()), ShapeSet,
                            Unsorted);
}

}  // namespace korven::platform
