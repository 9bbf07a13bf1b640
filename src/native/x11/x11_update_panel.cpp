#include "native/x11/x11_update_panel.h"

#include <utility>

#include "native/x11/x11_screen_metrics.h"
#include "native/x11/x11_window_shape.h"
#include "update/panel_placement.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace korven::platform {
namespace {

using namespace KorvenUpdateShield;

// The event's pointer position as the panel's 16-bit message coordinates carry it.
int designUnit(int pixel, float scale) { return toDesignUnit(static_cast<uint32_t>(pixel) & 0xFFFFu, scale); }

}  // namespace

X11UpdatePanel::X11UpdatePanel(Display* display, const UpdateStatus& status, UpdateState state, int ownerX,
                               int ownerY, int ownerWidth, int ownerHeight, unsigned long transientFor,
                               UpdateAnswer done)
    : display_(display), done_(std::move(done)) {
    panel_.status = status;
    panel_.state = state;
    const ScreenArea work = workArea(display_);
    panel_.scale = computePanelScale(work.width, work.height, screenDpi(display_));
    const int width = panelPixelWidth(panel_.scale);
    const int height = panelPixelHeight(panel_.scale);
    // Centred on the owner, inside the work area.
    const KorvenUpdateShield::PanelOrigin at = KorvenUpdateShield::placePanel(
        {ownerX, ownerY, ownerWidth, ownerHeight}, {work.x, work.y, work.width, work.height}, width, height);
    const int left = at.left, top = at.top;
    popup_ = std::make_unique<X11PopupWindow>(display_, X11PopupWindow::Kind::Panel, left, top, width, height,
                                              transientFor, "Korven Audio Suite Update Control");
    if (!popup_->valid()) return;
    applyRoundedShape(display_, popup_->window(), width, height, static_cast<int>(panel_.scale * 12.0f) / 2);
    XSetInputFocus(display_, popup_->window(), RevertToParent, CurrentTime);
    paint();
}

std::function<void(editor::EditorHost&)> X11UpdatePanel::takeReply() {
    if (!done_) return {};
    return [done = std::exchange(done_, {}), answer = panel_.result](editor::EditorHost&) { done(answer); };
}

void X11UpdatePanel::paint() {
    popup_->paint([&](draw::Canvas& c) { paintUpdatePanel(c, panel_); }, panel_.scale);
}

bool X11UpdatePanel::answered() {
    endDrag();
    panel_.done = true;
    return true;
}

void X11UpdatePanel::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    XUngrabPointer(display_, CurrentTime);
}

bool X11UpdatePanel::handle(XEvent& event) {
    switch (event.type) {
        case Expose: paint(); return false;
        case MotionNotify:
            if (dragging_) {
                XMoveWindow(display_, popup_->window(), event.xmotion.x_root - grabX_, event.xmotion.y_root - grabY_);
                return false;
            }
            if (panelMouseMove(panel_, designUnit(event.xmotion.x, panel_.scale),
                               designUnit(event.xmotion.y, panel_.scale))) {
                paint();
            }
            return false;
        case ButtonPress: {
            if (event.xbutton.button != Button1) return false;
            const PressOutcome outcome = panelMousePress(panel_, designUnit(event.xbutton.x, panel_.scale),
                                                         designUnit(event.xbutton.y, panel_.scale));
            if (outcome == PressOutcome::Answered) return answered();
            if (outcome == PressOutcome::StartDrag) {
                // Moved by hand rather than by the window manager, which may not be there.
                dragging_ = XGrabPointer(display_, popup_->window(), False, ButtonReleaseMask | PointerMotionMask,
                                         GrabModeAsync, GrabModeAsync, None, None, event.xbutton.time) == GrabSuccess;
                grabX_ = event.xbutton.x;
                grabY_ = event.xbutton.y;
            }
            return false;
        }
        case ButtonRelease:
            if (event.xbutton.button == Button1) endDrag();
            return false;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            const PanelKey panelKey = key == XK_Escape                       ? PanelKey::Escape
                                      : key == XK_Return || key == XK_KP_Enter ? PanelKey::Return
                                                                               : PanelKey::Other;
            return panelKeyDown(panel_, panelKey) && answered();
        }
        case ClientMessage:  // the window manager's close (WM_DELETE_WINDOW, the one protocol asked for)
            if (event.xclient.message_type != XInternAtom(display_, "WM_PROTOCOLS", False)) return false;
            panel_.result = kAnswerClosed;
            return answered();
        case DestroyNotify:
            panel_.result = kAnswerClosed;
            return answered();
        default: return false;
    }
}

}  // namespace korven::platform
