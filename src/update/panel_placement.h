// Where the update panel opens: centred on its owner (the editor), then moved as little
// as needed to lie inside the work area of the owner's monitor, so that its header, the
// handle it is dragged by, is never off the screen. A panel bigger than the work area
// keeps its top-left corner in it.
#pragma once

#include <algorithm>

namespace KorvenUpdateShield {

struct PanelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct PanelOrigin {
    int left = 0, top = 0;
};

inline PanelOrigin placePanel(const PanelRect& owner, const PanelRect& work, int width, int height) {
    // Divisions truncate toward zero, as the centring has always done.
    PanelOrigin at{owner.left + (owner.width - width) / 2, owner.top + (owner.height - height) / 2};
    at.left = std::max(work.left, std::min(at.left, work.left + work.width - width));
    at.top = std::max(work.top, std::min(at.top, work.top + work.height - height));
    return at;
}

}  // namespace KorvenUpdateShield
