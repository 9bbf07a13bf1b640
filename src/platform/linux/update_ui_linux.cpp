#include "platform/update_ui.h"
#include "update/update_panel.h"

namespace korven::platform {
namespace {

class LinuxUpdateUi : public KorvenUpdateShield::UpdateUi {
public:
    explicit LinuxUpdateUi(NativeWindow editor) : editor_(editor) {}
    NativeWindow owner() override { return editor_; }
    int showPanel(NativeWindow owner, const KorvenUpdateShield::UpdateStatus& status,
                  KorvenUpdateShield::UpdateState state) override {
        return ShowUpdatePanel(owner, status, state);
    }
    int askYesNoCancel(NativeWindow, const std::string&, const std::string&) override {
        return KorvenUpdateShield::kAnswerClosed;
    }

private:
    NativeWindow editor_;
};

}  // namespace

std::unique_ptr<KorvenUpdateShield::UpdateUi> makeUpdateUi(NativeWindow editorWindow) {
    return std::make_unique<LinuxUpdateUi>(editorWindow);
}

int ShowUpdatePanel(NativeWindow, const KorvenUpdateShield::UpdateStatus&, KorvenUpdateShield::UpdateState) {
    return -1;
}

}  // namespace korven::platform
