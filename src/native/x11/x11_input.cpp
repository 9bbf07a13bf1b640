#include "native/x11/x11_input.h"

#include <X11/keysym.h>

#include <cstdlib>

#include "editor/value_entry.h"

namespace korven::platform {
namespace {

constexpr int kWindowsDelete = 0x2E;  // VK_DELETE: not a value-entry key, passed on as there

}  // namespace

int windowsKeyFor(unsigned long keysym) {
    using namespace editor::winkey;
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>('0' + (keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(kNumpad0 + (keysym - XK_KP_0));
    switch (keysym) {
        case XK_period: return kOemPeriod;
        case XK_KP_Decimal: return kDecimal;
        case XK_minus: return kOemMinus;
        case XK_KP_Subtract: return kSubtract;
        case XK_equal:
        case XK_plus: return kOemPlus;
        case XK_KP_Add: return kAdd;
        case XK_Return:
        case XK_KP_Enter: return kReturn;
        case XK_Escape: return kEscape;
        case XK_BackSpace: return kBack;
        case XK_Delete:
        case XK_KP_Delete: return kWindowsDelete;
        default: return 0;
    }
}

bool DoubleClickDetector::press(int x, int y, uint32_t timeMs) {
    // Server time wraps after 49 days; the unsigned difference stays right across it.
    const bool isDouble = armed_ && static_cast<uint32_t>(timeMs - time_) <= kIntervalMs &&
                          std::abs(x - x_) <= kSlopPixels && std::abs(y - y_) <= kSlopPixels;
    armed_ = !isDouble;
    x_ = x;
    y_ = y;
    time_ = timeMs;
    return isDouble;
}

}  // namespace korven::platform
