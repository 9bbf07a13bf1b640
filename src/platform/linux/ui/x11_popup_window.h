// A top-level window of the editor's own connection that the editor draws itself: the
// pop-up menu (unmanaged, over everything) and the message box (managed, kept above the
// host's window). Painted through a Cairo canvas at one pixel per base unit.
#pragma once

#include <cairo/cairo.h>

#include <functional>

#include "draw/canvas.h"

struct _XDisplay;

namespace korven::platform {

class X11PopupWindow {
public:
    using Window = unsigned long;
    enum class Kind { Menu, Dialog };

    // At root position (x, y); a Dialog names transientFor as the window it belongs to.
    X11PopupWindow(_XDisplay* display, Kind kind, int x, int y, int width, int height, Window transientFor,
                   const char* title);
    ~X11PopupWindow();
    X11PopupWindow(const X11PopupWindow&) = delete;
    X11PopupWindow& operator=(const X11PopupWindow&) = delete;

    bool valid() const { return window_ != 0; }
    Window window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void paint(const std::function<void(editor::Canvas&)>& draw);

private:
    _XDisplay* display_;
    Window window_ = 0;
    cairo_surface_t* surface_ = nullptr;
    int width_, height_;
};

}  // namespace korven::platform
