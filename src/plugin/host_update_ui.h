// The update action's windows where the target has none of its own (Linux until its X11
// panel arrives; programs without native windows): no panel, so the fall-back question
// is asked through the editor's host.
#pragma once

#include "editor/editor_host.h"
#include "update/update_control.h"

namespace korven {

class HostUpdateUi : public KorvenUpdateShield::UpdateUi {
public:
    explicit HostUpdateUi(editor::EditorHost& host) : host_(host) {}

    platform::NativeWindow owner(platform::NativeWindow editorWindow) override { return editorWindow; }
    int showPanel(platform::NativeWindow, const KorvenUpdateShield::UpdateStatus&,
                  KorvenUpdateShield::UpdateState) override {
        return -1;
    }
    int askYesNoCancel(platform::NativeWindow, const std::string& text, const std::string& caption) override {
        return host_.messageBox(text, caption, editor::MessageBoxKind::YesNoCancel);
    }

private:
    editor::EditorHost& host_;
};

}  // namespace korven
