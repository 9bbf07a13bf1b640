#include "native/x11/x11_popup_menu.h"

#include <algorithm>

#include "editor/popup_picture.h"

// Last: Xlib's macros would clash with the editor's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korven::platform {

X11PopupMenu::X11PopupMenu(Display* display, std::vector<editor::MenuItem> items, int rootX, int rootY,
                           editor::MenuAnswer answer)
    : display_(display), items_(std::move(items)), answer_(std::move(answer)) {
    const int width = editor::kMenuWidth, height = editor::popupMenuHeight(items_.size());
    const int screen = DefaultScreen(display_);
    const int x = std::max(0, std::min(rootX, DisplayWidth(display_, screen) - width));
    const int y = std::max(0, std::min(rootY, DisplayHeight(display_, screen) - height));
    popup_ = std::make_unique<X11PopupWindow>(display_, X11PopupWindow::Kind::Menu, x, y, width, height, 0,
                                              "Programs");
    if (!popup_->valid()) return;
    XGrabPointer(display_, popup_->window(), False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display_, popup_->window(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    paint();
}

X11PopupMenu::~X11PopupMenu() {
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
}

void X11PopupMenu::paint() {
    popup_->paint([&](draw::Canvas& c) { editor::drawPopupMenu(c, items_, lit_); });
}

void X11PopupMenu::setLit(int row) {
    if (row == lit_) return;
    lit_ = row;
    paint();
}

bool X11PopupMenu::finish(int id) {
    chosen_ = id;
    return true;
}

bool X11PopupMenu::handle(XEvent& event) {
    const int count = static_cast<int>(items_.size());
    switch (event.type) {
        case Expose: paint(); return false;
        case MotionNotify: {
            const int row = editor::popupMenuRowAt(items_.size(), event.xmotion.x, event.xmotion.y);
            if (row >= 0) movedInside_ = true;
            setLit(row);
            return false;
        }
        case ButtonPress: {
            const XButtonEvent& b = event.xbutton;
            const bool inside = b.x >= 0 && b.y >= 0 && b.x < popup_->width() && b.y < popup_->height();
            if (!inside) return finish(0);  // a click elsewhere closes the menu
            const int row = editor::popupMenuRowAt(items_.size(), b.x, b.y);
            return row >= 0 ? finish(items_[static_cast<size_t>(row)].id) : false;
        }
        case ButtonRelease: {
            const int row = editor::popupMenuRowAt(items_.size(), event.xbutton.x, event.xbutton.y);
            return movedInside_ && row >= 0 ? finish(items_[static_cast<size_t>(row)].id) : false;
        }
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (count == 0) return finish(0);
            if (key == XK_Down || key == XK_KP_Down) setLit((lit_ + 1) % count);
            if (key == XK_Up || key == XK_KP_Up) setLit(lit_ <= 0 ? count - 1 : lit_ - 1);
            if (key == XK_Escape) return finish(0);
            if ((key == XK_Return || key == XK_KP_Enter) && lit_ >= 0) return finish(items_[static_cast<size_t>(lit_)].id);
            return false;
        }
        case DestroyNotify: return finish(0);
        default: return false;
    }
}

}  // namespace korven::platform
