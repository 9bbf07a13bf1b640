// What X11 input becomes before it reaches the portable handlers: key symbols as the
// Windows virtual keys the value entry listens to, and the double-click that Windows
// would deliver, told apart from two single clicks by time and distance.
#pragma once

#include <cstdint>

namespace korven::platform {

// The Windows virtual key for an X key symbol, 0 for a key the editor never uses.
// Keys name the key pressed, not the character: Shift+'=' is the '=' key, as on Windows.
int windowsKeyFor(unsigned long keysym);

// The second press of button 1 within 500 ms and 2 pixels either way of the first is
// a double-click; a third press starts over, as do presses of other buttons.
class DoubleClickDetector {
public:
    static constexpr uint32_t kIntervalMs = 500;
    static constexpr int kSlopPixels = 2;

    // A button-1 press at client (x, y) and X server time timeMs; true: a double-click.
    bool press(int x, int y, uint32_t timeMs);
    // Another button, or a press in another window: the next press starts afresh.
    void otherButton() { armed_ = false; }

private:
    bool armed_ = false;
    int x_ = 0, y_ = 0;
    uint32_t time_ = 0;
};

}  // namespace korven::platform
