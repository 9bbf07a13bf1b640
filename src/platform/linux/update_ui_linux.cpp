/*
 * Supplies the Linux side of the update windows without drawing anything: showPanel goes through
 * ShowUpdatePanel, whose -1 means that no panel could be made, and askYesNoCancel ignores its
 * texts and reports a closed box.
 */
#include "platform/update_ui.h"
#include "update/update_panel.h"

namespace korven::platform {
namespace {

class LinuxUpdateUi : public KorvenUpdateShield::UpdateUi {
public:
    NativeWindow owner(NativeWindow editorWindow) override { return editorWindow; }
    int showPanel(NativeWindow owner, const KorvenUpdateShield::UpdateStatus& status,
                  KorvenUpdateShield::UpdateState state) override {
        return ShowUpdatePanel(owner, status, state);
    }
    int askYesNoCancel(NativeWindow, const std::string&, const std::string&) override {
        return KorvenUpdateShield::kAnswerClosed;
    }
};

}  // namespace

KorvenUpdateShield::UpdateUi& nativeUpdateUi() {
    // Built on the first call and then shared, so the class must stay free of per-instance state.
    static LinuxUpdateUi ui;
    return ui;
}

int ShowUpdatePanel(NativeWindow, const KorvenUpdateShield::UpdateStatus&, KorvenUpdateShield::UpdateState) {
    return -1;
}

}  // namespace korven::platform
