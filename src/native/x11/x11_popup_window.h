// A top-level window of the editor's own connection that the editor draws itself: the
// pop-up menu (unmanaged, over everything), the message box (managed, kept above the
// host's window) and the update panel (managed, without the window manager's frame,
// above every window and off the task bar). Painted through a Cairo canvas.
#pragma once

#include <cairo/cairo.h>

#include <functional>

#include "draw/canvas.h"

struct _XDisplay;

namespace korven::platform {

class X11PopupWindow {
public:
    using Window = unsigned long;
    enum class Kind { Menu, Dialog, Panel };

    // At root position (x, y); a Dialog or Panel names transientFor as the window it
    // belongs to.
    X11PopupWindow(_XDisplay* display, Kind kind, int x, int y, int width, int height, Window transientFor,
                   const char* title);
    ~X11PopupWindow();
    X11PopupWindow(const X11PopupWindow&) = delete;
    X11PopupWindow& operator=(const X11PopupWindow&) = delete;

    bool valid() const { return window_ != 0; }
    Window window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Draws at `scale` pixels per unit.
    void paint(const std::function<void(draw::Canvas&)>& draw, double scale = 1.0);

private:
    _XDisplay* display_;
    Window window_ = 0;
    cairo_surface_t* surface_ = nullptr;
    int width_, height_;
};

}  // namespace korven::platform
