#include "native/x11/x11_editor_window.h"

#include <algorithm>

#include "common/identity.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/value_entry.h"
#include "platform/clock.h"
#include "native/x11/x11_clipboard.h"
#include "native/x11/x11_connection_loss.h"
#include "native/x11/x11_editor_host.h"
#include "native/x11/x11_error_trap.h"
#include "native/x11/x11_message_box.h"
#include "native/x11/x11_popup_menu.h"
#include "native/x11/x11_paint_surfaces.h"
#include "native/x11/x11_update_panel.h"
#include "native/x11/x11_window_shape.h"
#include "shield/fault_injection.h"
#include "shield/host_shield.h"

// Last: Xlib's macros (None, Bool, Status...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo/cairo-xlib.h>

namespace korven::platform {
namespace {

constexpr long kEventMask = ExposureMask | StructureNotifyMask | FocusChangeMask |
                            PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask;
constexpr int kWheelNotch = 120;  // WHEEL_DELTA: one notch, as Windows reports it
// How long closing waits for a clipboard manager to take the text over.
constexpr int kClipboardHandOverMs = 1000;

// The handlers run under the host shield's window guard, as the Windows window
// procedure does: a fault is logged and that one event is dropped.
template <class Body>
void guardedHandler(Body&& body) {
    shield::guarded(shield::Component::WndProc, [&] {
        shield::injectFault(shield::FaultSite::WndProc);
        body();
    });
}

}  // namespace

X11EditorWindow* X11EditorWindow::open(editor::EditorPort& plugin, Window parent, int width, int height) {
    if (parent == 0 || width < 1 || height < 1) return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto* window = new X11EditorWindow(plugin, display, parent);
    bool made = false;
    if (!window->watch_->use([&] { made = window->create(width, height); }) || !made) {
        delete window;
        return nullptr;
    }
    return window;
}

X11EditorWindow* X11EditorWindow::fromHandle(NativeWindow handle) {
    return dynamic_cast<X11EditorWindow*>(findRepaintMark(handle));
}

X11EditorWindow::X11EditorWindow(editor::EditorPort& plugin, Display* display, Window parent)
    : plugin_(plugin), display_(display), watch_(std::make_unique<X11ConnectionWatch>(display)), parent_(parent) {}

bool X11EditorWindow::create(int width, int height) {
    X11ErrorTrap trap(display_);
    XWindowAttributes parentAttributes;
    if (!XGetWindowAttributes(display_, parent_, &parentAttributes)) return false;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // never erased: every paint covers the whole window
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(display_, parent_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask, &attributes);
    if (trap.errors() > 0 || window_ == 0) {
        window_ = 0;
        return false;
    }
    XClassHint hint{const_cast<char*>(KORVEN_EDITOR_CLASS_NAME_NARROW), const_cast<char*>(KORVEN_EDITOR_CLASS_NAME_NARROW)};
    XSetClassHint(display_, window_, &hint);
    XStoreName(display_, window_, KORVEN_EDITOR_TITLE_NARROW);
    applyRoundedShape(display_, window_, width, height);
    XMapWindow(display_, window_);
    watchAncestors();
    surface_ = cairo_xlib_surface_create(display_, window_, parentAttributes.visual, width, height);
    clipboard_ = std::make_unique<X11Clipboard>(display_, window_);
    width_ = width;
    height_ = height;
    nextTick_ = nowMs() + kTickMs;
    wanted.store(true);
    registerRepaintMark(*this);
    return trap.errors() == 0;
}

X11EditorWindow::~X11EditorWindow() {
    unregisterRepaintMark(*this);
    if (watch_->lost()) gone_ = true;  // nothing of ours is left on the server to tidy
    {
        X11ErrorTrap trap(display_);
        if (!gone_) giveFocusBack();
        // Gone with the editor, unanswered: their answers would reach a closed editor.
        menu_.reset();
        dialog_.reset();
        if (clipboard_ && clipboard_->owns() && !gone_) clipboard_->handOver(kClipboardHandOverMs);
        if (surface_ != nullptr) {
            cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface_));
            cairo_surface_finish(surface_);
            cairo_surface_destroy(surface_);
            // Cairo keeps what it learnt of the display until told the display goes.
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
        if (window_ != 0 && !gone_) XDestroyWindow(display_, window_);
    }
    XCloseDisplay(display_);
    watch_.reset();
}

bool X11EditorWindow::idle() {
    const bool connected = watch_->use([&] { idleEvents(); });
    return connected && !gone_;
}

void X11EditorWindow::idleEvents() {
    X11ErrorTrap trap(display_);
    while (!gone_ && !watch_->lost() && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    if (gone_ || watch_->lost()) return;
    tickIfDue();
    dropFocusIfDone();
    paintIfWanted();
    XFlush(display_);
}

void X11EditorWindow::resize(int width, int height) {
    if (width < 1 || height < 1) return;
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    applyRoundedShape(display_, window_, width, height);
    width_ = width;
    height_ = height;
    cairo_xlib_surface_set_size(surface_, width, height);
    wanted.store(true);
}

void X11EditorWindow::openMenu(std::vector<editor::MenuItem> items, int clientX, int clientY,
                               editor::MenuAnswer answer) {
    closeMenu(true);
    int rootX = 0, rootY = 0;
    toRoot(clientX, clientY, rootX, rootY);
    menu_ = std::make_unique<X11PopupMenu>(display_, std::move(items), rootX, rootY, std::move(answer));
    if (menu_->window() == 0) closeMenu(true);
}

void X11EditorWindow::openMessageBox(const std::string& text, const std::string& caption,
                                     editor::MessageBoxKind kind, editor::MessageBoxDone done) {
    closeDialog(false);
    int rootX = 0, rootY = 0;
    toRoot(0, 0, rootX, rootY);
    placeDialog(std::make_unique<X11MessageBox>(display_, text, caption, kind, rootX, rootY, width_, height_, parent_,
                                                std::move(done)));
}

bool X11EditorWindow::openUpdatePanel(const KorvenUpdateShield::UpdateStatus& status,
                                      KorvenUpdateShield::UpdateState state, KorvenUpdateShield::UpdateAnswer done) {
    closeDialog(false);
    int rootX = 0, rootY = 0;
    toRoot(0, 0, rootX, rootY);
    placeDialog(std::make_unique<X11UpdatePanel>(display_, status, state, rootX, rootY, width_, height_, parent_,
                                                 std::move(done)));
    return dialog_ != nullptr;
}

void X11EditorWindow::toRoot(int clientX, int clientY, int& rootX, int& rootY) const {
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), clientX, clientY, &rootX, &rootY, &child);
}

// A dialog whose window could not be made is dropped unanswered.
void X11EditorWindow::placeDialog(std::unique_ptr<X11Dialog> dialog) {
    if (dialog->window() != 0) dialog_ = std::move(dialog);
}

// answer: call the menu's answer (with what was chosen, nothing unless it was).
void X11EditorWindow::closeMenu(bool answer) {
    if (!menu_) return;
    const int chosen = menu_->chosen();
    editor::MenuAnswer reply = menu_->takeAnswer();
    menu_.reset();  // grabs let go before the answer runs
    if (!answer || !reply) return;
    X11EditorHost host(*this);
    guardedHandler([&] { reply(host, chosen); });
}

void X11EditorWindow::closeDialog(bool answer) {
    if (!dialog_) return;
    std::function<void(editor::EditorHost&)> reply = dialog_->takeReply();
    dialog_.reset();
    if (!answer || !reply) return;
    X11EditorHost host(*this);
    guardedHandler([&] { reply(host); });
}

bool X11EditorWindow::handlePopups(XEvent& event) {
    const Window target = event.xany.window;
    // As on Windows, two presses make a double-click only in the same window.
    if (event.type == ButtonPress && target != window_) doubleClick_.otherButton();
    if (menu_ && target == menu_->window()) {
        if (menu_->handle(event)) closeMenu(true);
        return true;
    }
    if (dialog_ && target == dialog_->window()) {
        if (dialog_->handle(event)) closeDialog(true);
        return true;
    }
    // While a box or the panel stands, the editor takes no input of its own, as a Windows
    // owner window that its message box disabled.
    if (dialog_) {
        const int type = event.type;
        return type == MotionNotify || type == ButtonPress || type == ButtonRelease || type == KeyPress ||
               type == KeyRelease;
    }
    return false;
}

bool X11EditorWindow::setClipboardText(const std::string& text) {
    return clipboard_ && clipboard_->own(text, lastEventTime_ != 0 ? lastEventTime_ : CurrentTime);
}

bool X11EditorWindow::copyText(const std::string& text) {
    bool owned = false;
    watch_->use([&] {
        X11ErrorTrap trap(display_);  // perhaps called outside an idle call
        owned = setClipboardText(text);
    });
    return owned;
}

void X11EditorWindow::handle(XEvent& event) {
    if (event.type == ButtonPress || event.type == ButtonRelease) lastEventTime_ = event.xbutton.time;
    if (event.type == KeyPress) lastEventTime_ = event.xkey.time;
    if (clipboard_ && clipboard_->handle(event)) return;
    if (handlePopups(event)) return;
    X11EditorHost host(*this);
    editor::EditorView view(plugin_);
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            addInvalid({e.x, e.y, e.x + e.width, e.y + e.height});
            return;
        }
        case ConfigureNotify:
            if (event.xconfigure.window != window_) return;
            if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
                width_ = event.xconfigure.width;
                height_ = event.xconfigure.height;
                cairo_xlib_surface_set_size(surface_, width_, height_);
                wanted.store(true);
            }
            return;
        case DestroyNotify:
            // The host destroyed our parent, and the server our window with it.
            if (event.xdestroywindow.window == window_) gone_ = true;
            return;
        case MapNotify:
        case UnmapNotify: updateViewable(); return;
        case ReparentNotify:
            // A window manager framed (or unframed) the host's window: other ancestors now.
            watchAncestors();
            return;
        case FocusOut:
            // Someone else (the host, a window manager) took the keyboard: nothing to give back.
            // The pointer's own focus events and the focus passing below us do not count.
            if (event.xfocus.window == window_ && event.xfocus.mode == NotifyNormal &&
                event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer)
                focusHeld_ = false;
            return;
        case MotionNotify:
            eventState_ = event.xmotion.state;
            guardedHandler([&] { view.mouseMove(host, event.xmotion.x, event.xmotion.y); });
            return;
        case ButtonPress:
        case ButtonRelease: handleButton(event); return;
        case KeyPress: handleKey(event); return;
        case KeyRelease:
            if (focusHeld_ && focusEndKey_ != 0 && event.xkey.keycode == focusEndKey_) giveFocusBack();
            // The release of a key whose press the host's window got goes there too.
            if (event.xkey.keycode < keysPassedOn_.size() && keysPassedOn_.test(event.xkey.keycode)) {
                keysPassedOn_.reset(event.xkey.keycode);
                passToParent(event, KeyReleaseMask);
            }
            return;
        default: return;
    }
}

void X11EditorWindow::handleButton(const XEvent& event) {
    const XButtonEvent& button = event.xbutton;
    X11EditorHost host(*this);
    editor::EditorView view(plugin_);
    eventState_ = button.state;
    const int x = button.x, y = button.y;
    if (button.type == ButtonRelease) {
        if (button.button == Button1) guardedHandler([&] { view.leftButtonUp(host); });
        return;
    }
    switch (button.button) {
        case Button1:
            if (doubleClick_.press(x, y, static_cast<uint32_t>(button.time))) {
                guardedHandler([&] { view.leftDoubleClick(host, x, y); });
            } else {
                guardedHandler([&] { view.leftButtonDown(host, x, y); });
            }
            // Only a click that aims the typed entry at a knob takes the keyboard.
            if (plugin_.editorState().dragKnob >= 0) {
                takeFocus(button.time);
            } else {
                giveFocusBack();
            }
            return;
        case Button3:
            doubleClick_.otherButton();
            guardedHandler([&] { view.rightButtonDown(host, x, y); });
            return;
        case Button4:
        case Button5: {
            doubleClick_.otherButton();
            bool used = false;
            const int delta = button.button == Button4 ? kWheelNotch : -kWheelNotch;
            guardedHandler([&] { used = view.mouseWheel(host, x, y, delta); });
            // Not over a knob: the host's window gets the notch, so that it may scroll.
            if (!used) passToParent(event, ButtonPressMask);
            return;
        }
        default: doubleClick_.otherButton(); return;
    }
}

void X11EditorWindow::handleKey(XEvent& event) {
    XKeyEvent& key = event.xkey;
    eventState_ = key.state;
    // The key itself, as Windows names keys; on the keypad what Num Lock makes of it.
    KeySym symbol = XLookupKeysym(&key, 0);
    if (IsKeypadKey(symbol)) {
        char text[8];
        XLookupString(&key, text, sizeof text, &symbol, nullptr);
    }
    const int virtualKey = windowsKeyFor(symbol);
    bool used = false;
    if (virtualKey != 0) {
        X11EditorHost host(*this);
        editor::EditorView view(plugin_);
        guardedHandler([&] { used = view.keyDown(host, virtualKey); });
    }
    if (focusHeld_) {
        if (used) focusSince_ = tickCountMs();
        if (virtualKey == editor::winkey::kReturn || virtualKey == editor::winkey::kEscape) focusEndKey_ = key.keycode;
    }
    if (used) return;
    // A key the editor has no use for (the host's transport keys, say) goes to the host's
    // window, which lost the focus to us with the click on a knob.
    if (key.keycode < keysPassedOn_.size()) keysPassedOn_.set(key.keycode);
    passToParent(event, KeyPressMask);
}

// The event as if it had happened in the parent, at the same place on the screen.
void X11EditorWindow::passToParent(const XEvent& event, long mask) {
    XEvent forwarded = event;
    Window child = 0;
    if (event.type == ButtonPress) {
        forwarded.xbutton.window = parent_;
        XTranslateCoordinates(display_, window_, parent_, event.xbutton.x, event.xbutton.y, &forwarded.xbutton.x,
                              &forwarded.xbutton.y, &child);
    } else {
        forwarded.xkey.window = parent_;
        XTranslateCoordinates(display_, window_, parent_, event.xkey.x, event.xkey.y, &forwarded.xkey.x,
                              &forwarded.xkey.y, &child);
    }
    XSendEvent(display_, parent_, True, mask, &forwarded);
}

uint64_t X11EditorWindow::nowMs() const {
    const auto clock = plugin_.editorState().clockMs;
    return clock != nullptr ? clock() : tickCountMs();
}

void X11EditorWindow::tickIfDue() {
    const uint64_t now = nowMs();
    if (now < nextTick_) return;
    // At most one tick per idle call, as a window timer never queues two; a host that
    // idles slowly gets fewer ticks rather than a burst, one that idles often gets 40 a second.
    nextTick_ = now - nextTick_ >= kTickMs ? now + kTickMs : nextTick_ + kTickMs;
    X11EditorHost host(*this);
    editor::EditorView view(plugin_);
    guardedHandler([&] { view.tick(host); });
}

void X11EditorWindow::paintIfWanted() {
    // Nothing is drawn into a window nobody can see; what is wanted stays wanted, and the
    // window paints once when it shows again.
    if (!mapped_) return;
    editor::Rect area = invalid_;
    if (wanted.exchange(false, std::memory_order_acq_rel)) area = {0, 0, width_, height_};
    invalid_ = {};
    if (area.width() <= 0 || area.height() <= 0) return;
    editor::EditorView view(plugin_);
    guardedHandler([&] {
        X11PaintSurfaces surfaces(surface_);
        view.paint(surfaces, width_, height_, area);
    });
}

void X11EditorWindow::addInvalid(editor::Rect area) {
    if (invalid_.width() <= 0 || invalid_.height() <= 0) {
        invalid_ = area;
        return;
    }
    invalid_ = {std::min(invalid_.left, area.left), std::min(invalid_.top, area.top),
                std::max(invalid_.right, area.right), std::max(invalid_.bottom, area.bottom)};
}

void X11EditorWindow::watchAncestors() {
    for (Window old : ancestors_) XSelectInput(display_, old, NoEventMask);
    ancestors_.clear();
    Window at = window_;
    for (int depth = 0; depth < 64; ++depth) {  // a bound: the tree is another client's
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, at, &root, &up, &children, &count)) break;
        if (children != nullptr) XFree(children);
        if (up == 0 || up == root) break;
        // Our own selection on another client's window: its map and unmap come to us too.
        XSelectInput(display_, up, StructureNotifyMask);
        ancestors_.push_back(up);
        at = up;
    }
    updateViewable();
}

void X11EditorWindow::updateViewable() {
    XWindowAttributes attributes;
    const bool mapped = XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable;
    if (mapped && !mapped_) wanted.store(true);  // shown again: one whole frame
    mapped_ = mapped;
}

void X11EditorWindow::takeFocus(unsigned long time) {
    focusSince_ = tickCountMs();
    focusEndKey_ = 0;
    if (focusHeld_) return;
    Window before = 0;
    int revert = 0;
    XGetInputFocus(display_, &before, &revert);
    if (before == window_) return;
    focusBefore_ = before;
    XSetInputFocus(display_, window_, RevertToParent, time != 0 ? time : CurrentTime);
    focusHeld_ = true;
}

void X11EditorWindow::giveFocusBack() {
    if (!focusHeld_) return;
    focusHeld_ = false;
    focusEndKey_ = 0;
    Window now = 0;
    int revert = 0;
    XGetInputFocus(display_, &now, &revert);
    if (now != window_) return;  // taken from us meanwhile: that one keeps it
    // A window that has gone or is hidden meanwhile refuses it (an error the trap takes);
    // the server then leaves the focus with us until our window goes.
    XSetInputFocus(display_, focusBefore_ == 0 ? static_cast<Window>(None) : focusBefore_, RevertToParent,
                   CurrentTime);
}

void X11EditorWindow::dropFocusIfDone() {
    if (!focusHeld_) return;
    const editor::ValueEntry& entry = plugin_.editorState().valueEntry;
    const uint64_t now = tickCountMs();
    if (entry.target < 0 || (now > focusSince_ && now - focusSince_ > editor::kValueEntryExpiryMs)) giveFocusBack();
}

}  // namespace korven::platform
