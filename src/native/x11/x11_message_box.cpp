#include "native/x11/x11_message_box.h"

#include <algorithm>
#include <utility>

#include "native/x11/cairo_canvas.h"

// Last: Xlib's macros would clash with the editor's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korven::platform {
namespace {

// Laid out by the widths of the text as the box's canvas will draw it.
editor::MessageBoxPicture measuredLayout(const std::string& text, editor::MessageBoxKind kind) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    editor::MessageBoxPicture picture;
    {
        CairoCanvas measuring(scratch, 1.0, 1.0);
        picture = editor::layoutMessageBox(text, kind, &measuring);
    }
    cairo_surface_destroy(scratch);
    return picture;
}

}  // namespace

X11MessageBox::X11MessageBox(Display* display, const std::string& text, const std::string& caption,
                             editor::MessageBoxKind kind, int ownerX, int ownerY, int ownerWidth, int ownerHeight,
                             unsigned long transientFor, editor::MessageBoxDone done)
    : display_(display), caption_(caption), kind_(kind), picture_(measuredLayout(text, kind)),
      done_(std::move(done)) {
    const int screen = DefaultScreen(display_);
    const int x = std::max(0, std::min(ownerX + (ownerWidth - picture_.width) / 2,
                                       DisplayWidth(display_, screen) - picture_.width));
    const int y = std::max(0, std::min(ownerY + (ownerHeight - picture_.height) / 2,
                                       DisplayHeight(display_, screen) - picture_.height));
    popup_ = std::make_unique<X11PopupWindow>(display_, X11PopupWindow::Kind::Dialog, x, y, picture_.width,
                                              picture_.height, transientFor, caption.c_str());
    if (!popup_->valid()) return;
    XSetInputFocus(display_, popup_->window(), RevertToParent, CurrentTime);
    paint();
}

std::function<void(editor::EditorHost&)> X11MessageBox::takeReply() {
    if (!done_) return {};
    return [done = std::exchange(done_, {}), answer = answer_](editor::EditorHost& host) { done(host, answer); };
}

void X11MessageBox::paint() {
    popup_->paint([&](draw::Canvas& c) {
        editor::drawMessageBox(c, picture_, kind_, lit_);
        editor::drawMessageBoxCaption(c, picture_, caption_);
    });
}

bool X11MessageBox::handle(XEvent& event) {
    switch (event.type) {
        case Expose: paint(); return false;
        case MotionNotify: {
            const int lit = editor::messageBoxAnswerAt(picture_, event.xmotion.x, event.xmotion.y);
            if (lit != lit_) {
                lit_ = lit;
                paint();
            }
            return false;
        }
        case ButtonPress:
            if (event.xbutton.button == Button1)
                pressed_ = editor::messageBoxAnswerAt(picture_, event.xbutton.x, event.xbutton.y);
            return false;
        case ButtonRelease: {
            if (event.xbutton.button != Button1) return false;
            const int at = editor::messageBoxAnswerAt(picture_, event.xbutton.x, event.xbutton.y);
            const bool clicked = at != 0 && at == pressed_;
            pressed_ = 0;
            if (!clicked) return false;
            answer_ = at;
            return true;
        }
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter) {
                answer_ = picture_.buttons.front().answer;  // the first button is the default
                return true;
            }
            // A Yes/No box, as on Windows, has no answer for Escape.
            if (key == XK_Escape && kind_ != editor::MessageBoxKind::Confirmation) {
                answer_ = editor::messageBoxDismissAnswer(kind_);
                return true;
            }
            return false;
        }
        case ClientMessage:  // the window manager's close (WM_DELETE_WINDOW, the one protocol asked for)
            if (event.xclient.message_type != XInternAtom(display_, "WM_PROTOCOLS", False)) return false;
            answer_ = editor::messageBoxDismissAnswer(kind_);
            return true;
        case DestroyNotify: answer_ = editor::messageBoxDismissAnswer(kind_); return true;
        default: return false;
    }
}

}  // namespace korven::platform
