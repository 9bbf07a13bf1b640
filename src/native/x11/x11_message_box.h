// The editor's message box on X11: a dialog window kept above the host's window. It does
// not block: the host's events go on while it stands, the editor ignores its own pointer
// and keys meanwhile (as an owner disabled by a Windows message box), and the box
// answers from one of its events (a button, Return for the first, Escape or the window
// manager's close for Cancel or OK; a Yes/No box takes no Escape, its close is No).
#pragma once

#include <memory>
#include <string>

#include "editor/editor_host.h"
#include "editor/popup_picture.h"
#include "native/x11/x11_dialog.h"
#include "native/x11/x11_popup_window.h"

namespace korven::platform {

class X11MessageBox : public X11Dialog {
public:
    // Centred on the root rectangle (x, y, w, h) of the window it belongs to.
    X11MessageBox(_XDisplay* display, const std::string& text, const std::string& caption, editor::MessageBoxKind kind,
                  int ownerX, int ownerY, int ownerWidth, int ownerHeight, unsigned long transientFor,
                  editor::MessageBoxDone done);

    unsigned long window() const override { return popup_ ? popup_->window() : 0; }
    bool handle(_XEvent& event) override;
    std::function<void(editor::EditorHost&)> takeReply() override;
    int answer() const { return answer_; }

private:
    void paint();

    _XDisplay* display_;
    std::string caption_;
    editor::MessageBoxKind kind_;
    editor::MessageBoxPicture picture_;
    editor::MessageBoxDone done_;
    std::unique_ptr<X11PopupWindow> popup_;
    int lit_ = 0;  // the answer of the button under the pointer
    int pressed_ = 0;
    int answer_ = 0;
};

}  // namespace korven::platform
