// One editor window on X11: a connection of its own to the display, a child window of
// the host's window at the editor's size, and a Cairo surface of it to present frames
// on. It has no timer: the host's idle calls, on the host's user-interface thread, read
// its events, tick it every 25 ms by the clock and paint it when a repaint is wanted.
// No other thread makes an Xlib call on it.
#pragma once

#include <cairo/cairo.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_host.h"

#include "editor/layout.h"
#include "platform/linux/repaint_marks.h"
#include "native/x11/x11_input.h"
#include "update/update_control.h"

struct _XDisplay;  // Xlib's Display; its macros stay out of the files that include this
union _XEvent;

namespace korven::editor {
class EditorPort;
}

namespace korven::platform {

class X11Clipboard;
class X11ConnectionWatch;
class X11Dialog;
class X11PopupMenu;

class X11EditorWindow : public RepaintMark {
public:
    using Display = _XDisplay;
    using Window = unsigned long;  // an X window id

    static constexpr uint64_t kTickMs = 25;

    // Null when there is no display to connect to, no parent, or the window could not
    // be made (a parent id that names no window).
    static X11EditorWindow* open(editor::EditorPort& plugin, Window parent, int width, int height);
    // The open window behind an editor's handle; null when it names none. Only the
    // window's own thread may use what it gets.
    static X11EditorWindow* fromHandle(NativeWindow handle);
    // Destroys the window and releases every X and Cairo resource with the connection.
    ~X11EditorWindow();
    X11EditorWindow(const X11EditorWindow&) = delete;
    X11EditorWindow& operator=(const X11EditorWindow&) = delete;

    // One idle call. False when the window is gone (its parent was destroyed, or the
    // connection to the X server broke).
    bool idle();

    // For the editor host, during an idle call.
    Display* display() const { return display_; }
    Window window() const { return window_; }
    Window parent() const { return parent_; }
    unsigned int eventState() const { return eventState_; }
    void resize(int width, int height);
    // The pop-up menu at client (x, y), the message box and the update panel: each answers
    // from a later event. A new menu replaces one still open, and a new box or panel one
    // still standing; the one replaced goes unanswered.
    void openMenu(std::vector<editor::MenuItem> items, int clientX, int clientY, editor::MenuAnswer answer);
    void openMessageBox(const std::string& text, const std::string& caption, editor::MessageBoxKind kind,
                        editor::MessageBoxDone done);
    // False when the panel's window could not be made (done is then never called).
    bool openUpdatePanel(const KorvenUpdateShield::UpdateStatus& status, KorvenUpdateShield::UpdateState state,
                         KorvenUpdateShield::UpdateAnswer done);
    // Owns the clipboard with text from the user's last gesture on; false when refused.
    bool setClipboardText(const std::string& text);
    bool copyText(const std::string& text) override;  // the same, from the services below the editor
    // The editor's clock: the monotonic milliseconds its ticks and time-outs count.
    uint64_t nowMs() const;

private:
    X11EditorWindow(editor::EditorPort& plugin, Display* display, Window parent);
    bool create(int width, int height);
    void idleEvents();
    void handle(_XEvent& event);
    bool handlePopups(_XEvent& event);  // true: the event was a pop-up's
    void closeMenu(bool answer);
    void closeDialog(bool answer);
    void placeDialog(std::unique_ptr<X11Dialog> dialog);
    void toRoot(int clientX, int clientY, int& rootX, int& rootY) const;  // client pixels on the screen
    void passToParent(const _XEvent& event, long mask);
    void handleButton(const _XEvent& event);
    void handleKey(_XEvent& event);
    void tickIfDue();
    void paintIfWanted();
    void addInvalid(editor::Rect area);
    // Viewable: mapped with every ancestor. The host may hide any
    // window above ours (Ardour unmaps its own top-level), so each ancestor is watched.
    void watchAncestors();
    void updateViewable();
    // The keyboard is ours only while a typed value is pending: taken with a click on a
    // knob, given back to the window that had it on Enter or Escape (at the key's
    // release), a click elsewhere, the entry's time-out or closing.
    void takeFocus(unsigned long time);
    void giveFocusBack();
    void dropFocusIfDone();

    editor::EditorPort& plugin_;
    Display* display_;
    std::unique_ptr<X11ConnectionWatch> watch_;  // made with the connection, gone after it
    Window parent_;
    Window window_ = 0;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    editor::Rect invalid_{};  // exposed, not yet painted; empty for none
    uint64_t nextTick_ = 0;
    unsigned int eventState_ = 0;  // modifiers and buttons of the event being handled
    DoubleClickDetector doubleClick_;
    std::unique_ptr<X11PopupMenu> menu_;
    std::unique_ptr<X11Dialog> dialog_;
    std::bitset<256> keysPassedOn_;  // key codes whose press went to the parent
    std::unique_ptr<X11Clipboard> clipboard_;
    unsigned long lastEventTime_ = 0;  // server time of the last pointer or key event
    bool gone_ = false;
    std::vector<Window> ancestors_;  // parent first, up to the root (not included)
    bool mapped_ = true;             // we and every ancestor are mapped
    bool focusHeld_ = false;
    Window focusBefore_ = 0;         // who had the input focus; 0 for none, 1 for PointerRoot
    unsigned int focusEndKey_ = 0;   // key code whose release gives the focus back
    uint64_t focusSince_ = 0;        // ms of the knob click or of the last key the entry took
};

}  // namespace korven::platform
