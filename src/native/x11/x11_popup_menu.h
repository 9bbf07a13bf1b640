// The editor's pop-up menu on X11. It does not block: the idle call that opens it
// returns at once, the host's own events go on, and the menu answers from one of its
// events (a row clicked, Return on the lit row; Escape or a click elsewhere answers
// nothing). Pointer and keyboard are grabbed while it is open, as a menu's are.
#pragma once

#include <memory>
#include <vector>

#include "editor/editor_host.h"
#include "native/x11/x11_popup_window.h"

union _XEvent;

namespace korven::platform {

class X11PopupMenu {
public:
    // At root position (rootX, rootY), kept on the screen.
    X11PopupMenu(_XDisplay* display, std::vector<editor::MenuItem> items, int rootX, int rootY,
                 editor::MenuAnswer answer);
    ~X11PopupMenu();

    unsigned long window() const { return popup_ ? popup_->window() : 0; }
    // An event of the menu's window. True when the menu is done; chosen() is then its id.
    bool handle(_XEvent& event);
    int chosen() const { return chosen_; }
    editor::MenuAnswer takeAnswer() { return std::move(answer_); }

private:
    void paint();
    void setLit(int row);
    bool finish(int id);

    _XDisplay* display_;
    std::vector<editor::MenuItem> items_;
    editor::MenuAnswer answer_;
    std::unique_ptr<X11PopupWindow> popup_;
    int lit_ = -1;
    int chosen_ = 0;
    bool movedInside_ = false;  // a release chooses only after the pointer came onto a row
};

}  // namespace korven::platform
