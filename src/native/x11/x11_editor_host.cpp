#include "native/x11/x11_editor_host.h"

#include "editor/popup_picture.h"
#include "platform/clock.h"
#include "native/x11/x11_editor_window.h"

// Last: Xlib's macros would clash with the editor's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korven::platform {
namespace {

// The host's plug-in window as a window manager sees it: the ancestor below the root,
// or, where a window manager framed it, the ancestor that carries WM_STATE.
Window hostTopLevel(Display* display, Window from) {
    const Atom wmState = XInternAtom(display, "WM_STATE", True);
    Window managed = 0, at = from;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count)) return managed;
        if (children != nullptr) XFree(children);
        if (parent == 0 || parent == root) return managed != 0 ? managed : at;
        at = parent;
        if (managed == 0 && wmState != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, at, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items, &left,
                                   &data) == Success &&
                type != None) {
                managed = at;
            }
            if (data != nullptr) XFree(data);
        }
    }
}

bool sizeOf(Display* display, Window window, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

}  // namespace

NativeWindow X11EditorHost::window() const { return handleOf(window_); }

void X11EditorHost::invalidate() { window_.wanted.store(true, std::memory_order_release); }

void X11EditorHost::setCapture() {
    XGrabPointer(window_.display(), window_.window(), False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

void X11EditorHost::releaseCapture() { XUngrabPointer(window_.display(), CurrentTime); }

// Every click asks for the keyboard; on X11 the window keeps it only while a typed value
// is pending, which it decides itself once the click is handled (X11EditorWindow): a host
// whose window lost the focus to us would see its shortcuts only as synthetic events,
// which toolkits ignore.
void X11EditorHost::setFocus() {}

bool X11EditorHost::shiftDown() const { return (window_.eventState() & ShiftMask) != 0; }

// X11 has no modal loop that also runs the host's events: a menu or box that waited for
// its answer here would freeze the host's window. The waiting forms answer at once with
// nothing chosen and the box dismissed; the editor uses the forms below.
int X11EditorHost::popupMenu(const std::vector<editor::MenuItem>&, int, int) { return 0; }

int X11EditorHost::messageBox(const std::string&, const std::string&, editor::MessageBoxKind kind) {
    return editor::messageBoxDismissAnswer(kind);
}

void X11EditorHost::showPopupMenu(const std::vector<editor::MenuItem>& items, int clientX, int clientY,
                                  editor::MenuAnswer answer) {
    window_.openMenu(items, clientX, clientY, std::move(answer));
}

void X11EditorHost::showMessageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind,
                                   editor::MessageBoxDone done) {
    window_.openMessageBox(text, caption, kind, std::move(done));
}

bool X11EditorHost::setClipboardText(const std::string& text) { return window_.setClipboardText(text); }

void X11EditorHost::resizeWindow(int width, int height) { window_.resize(width, height); }

// The red dot, by the rule of the Windows editor: the host's top-level window goes when
// it is little more than the editor (less than 140 pixels wider and taller), else the
// parent the host gave us. The top-level is the window manager's and the host's: we ask
// the manager to iconify it, as the user would, so the host still knows it as open and
// shows it again at the next request; unmapping it behind the host's back would not.
void X11EditorHost::hidePluginWindow() {
    Display* display = window_.display();
    int editorWidth = 0, editorHeight = 0, topWidth = 0, topHeight = 0;
    const Window top = hostTopLevel(display, window_.window());
    if (top != 0 && sizeOf(display, window_.window(), editorWidth, editorHeight) &&
        sizeOf(display, top, topWidth, topHeight) && topWidth - editorWidth < 140 && topHeight - editorHeight < 140) {
        XIconifyWindow(display, top, DefaultScreen(display));
    } else {
        XUnmapWindow(display, window_.parent() != 0 ? window_.parent() : window_.window());
    }
    XFlush(display);
}

uint64_t X11EditorHost::tickCount() const { return window_.nowMs(); }

}  // namespace korven::platform
