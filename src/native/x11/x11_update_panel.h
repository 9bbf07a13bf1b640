// The update panel on X11: a borderless rounded window above the others, centred on
// the editor, with the panel's picture, hit areas and keys. It does not block: it
// answers from one of its events (a button or the close box, Return, Escape, the window
// manager's close), and its header drags it.
#pragma once

#include <memory>

#include "native/x11/x11_dialog.h"
#include "native/x11/x11_popup_window.h"
#include "update/update_control.h"
#include "update/update_panel.h"

namespace korven::platform {

class X11UpdatePanel : public X11Dialog {
public:
    // Centred on the root rectangle (x, y, w, h) of the window it belongs to.
    X11UpdatePanel(_XDisplay* display, const KorvenUpdateShield::UpdateStatus& status,
                   KorvenUpdateShield::UpdateState state, int ownerX, int ownerY, int ownerWidth, int ownerHeight,
                   unsigned long transientFor, KorvenUpdateShield::UpdateAnswer done);

    unsigned long window() const override { return popup_ ? popup_->window() : 0; }
    bool handle(_XEvent& event) override;
    std::function<void(editor::EditorHost&)> takeReply() override;
    const KorvenUpdateShield::UpdatePanelState& state() const { return panel_; }

private:
    void paint();
    bool answered();
    void endDrag();

    _XDisplay* display_;
    KorvenUpdateShield::UpdatePanelState panel_;
    KorvenUpdateShield::UpdateAnswer done_;
    std::unique_ptr<X11PopupWindow> popup_;
    bool dragging_ = false;
    int grabX_ = 0, grabY_ = 0;  // where in the panel the drag took hold
};

}  // namespace korven::platform
