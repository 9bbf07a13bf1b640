#include "native/x11/update_panel_linux.h"

#include <utility>

#include "native/x11/x11_editor_window.h"

namespace korven::platform {
namespace {

using namespace KorvenUpdateShield;

class X11UpdateUi : public UpdateUi {
public:
    // Only the editor's window can own them: X11 has no active window of our own here.
    NativeWindow owner(NativeWindow editorWindow) override { return editorWindow; }

    bool showPanel(NativeWindow owner, const UpdateStatus& status, UpdateState state, UpdateAnswer done) override {
        X11EditorWindow* window = X11EditorWindow::fromHandle(owner);
        return window != nullptr && window->openUpdatePanel(status, state, std::move(done));
    }

    void askYesNoCancel(NativeWindow owner, const std::string& text, const std::string& caption,
                        UpdateAnswer done) override {
        X11EditorWindow* window = X11EditorWindow::fromHandle(owner);
        if (window == nullptr) return done(0);
        window->openMessageBox(text, caption, editor::MessageBoxKind::YesNoCancel,
                               [done = std::move(done)](editor::EditorHost&, int answer) { done(answer); });
    }
};

}  // namespace

UpdateUi& nativeUpdateUi() {
    // Never destroyed: a host may close an instance while the library's statics go.
    static X11UpdateUi& ui = *new X11UpdateUi;
    return ui;
}

}  // namespace korven::platform
