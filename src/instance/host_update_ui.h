// The update action's windows where the target has none of its own (programs without
// native windows): no panel, so the fall-back question is asked through the editor's
// host, answered whenever that host's box answers.
#pragma once

#include "editor/editor_host.h"
#include "update/update_control.h"

namespace korven {

class HostUpdateUi : public KorvenUpdateShield::UpdateUi {
public:
    explicit HostUpdateUi(editor::EditorHost& host) : host_(host) {}

    platform::NativeWindow owner(platform::NativeWindow editorWindow) override { return editorWindow; }
    bool showPanel(platform::NativeWindow, const KorvenUpdateShield::UpdateStatus&, KorvenUpdateShield::UpdateState,
                   KorvenUpdateShield::UpdateAnswer) override {
        return false;
    }
    void askYesNoCancel(platform::NativeWindow, const std::string& text, const std::string& caption,
                        KorvenUpdateShield::UpdateAnswer done) override {
        host_.showMessageBox(text, caption, editor::MessageBoxKind::YesNoCancel,
                             [done = std::move(done)](editor::EditorHost&, int answer) { done(answer); });
    }

private:
    editor::EditorHost& host_;
};

}  // namespace korven
