#include "native/x11/x11_popup_window.h"

#include "common/identity.h"
#include "native/x11/cairo_canvas.h"

// Last: Xlib's macros would clash with the editor's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo/cairo-xlib.h>

namespace korven::platform {

X11PopupWindow::X11PopupWindow(Display* display, Kind kind, int x, int y, int width, int height, Window transientFor,
                               const char* title)
    : display_(display), width_(width), height_(height) {
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.override_redirect = kind == Kind::Menu ? True : False;
    attributes.event_mask = ExposureMask | StructureNotifyMask | PointerMotionMask | ButtonPressMask |
                            ButtonReleaseMask | KeyPressMask;
    window_ = XCreateWindow(display_, RootWindow(display_, screen), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixmap | CWBorderPixel | CWOverrideRedirect | CWEventMask, &attributes);
    if (window_ == 0) return;
    const char* className = kind == Kind::Menu     ? KORVEN_EDITOR_CLASS_NAME_NARROW "Menu"
                            : kind == Kind::Dialog ? KORVEN_EDITOR_CLASS_NAME_NARROW "Box"
                                                   : "KorvenUpdatePanelModalCls";
    XClassHint hint{const_cast<char*>(className), const_cast<char*>(className)};
    XSetClassHint(display_, window_, &hint);
    XStoreName(display_, window_, title);
    if (kind != Kind::Menu) {
        if (transientFor != 0) XSetTransientForHint(display_, window_, transientFor);
        Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &deleteWindow, 1);
        // Where it was put and at this size only: a box is not resized.
        XSizeHints* size = XAllocSizeHints();
        if (size != nullptr) {
            size->flags = PPosition | PMinSize | PMaxSize;
            size->min_width = size->max_width = width;
            size->min_height = size->max_height = height;
            XSetWMNormalHints(display_, window_, size);
            XFree(size);
        }
        const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(display_, window_, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dialog), 1);
    }
    if (kind == Kind::Panel) {
        // Borderless (the Motif hints' decorations flag, with no decorations), above the
        // others and off the task bar, as a topmost tool window.
        const long noDecorations[5] = {2, 0, 0, 0, 0};
        const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
        XChangeProperty(display_, window_, motif, motif, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(noDecorations), 5);
        const Atom states[2] = {XInternAtom(display_, "_NET_WM_STATE_ABOVE", False),
                                XInternAtom(display_, "_NET_WM_STATE_SKIP_TASKBAR", False)};
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(states), 2);
    }
    XMapRaised(display_, window_);
    surface_ = cairo_xlib_surface_create(display_, window_, DefaultVisual(display_, screen), width, height);
}

X11PopupWindow::~X11PopupWindow() {
    if (surface_ != nullptr) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    if (window_ != 0) XDestroyWindow(display_, window_);
}

void X11PopupWindow::paint(const std::function<void(draw::Canvas&)>& draw, double scale) {
    if (surface_ == nullptr) return;
    // Composed off-screen and copied in one go, as the editor's frames are.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    {
        CairoCanvas canvas(image, scale, scale);
        draw(canvas);
    }
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(image);
}

}  // namespace korven::platform
