// Editor state kept by the instance whether or not the window is open.
#pragma once

#include "editor/value_entry.h"
#include "platform/native_window.h"
#include "vst/vst_abi.h"

namespace korven::editor {

struct EditorState {
    platform::NativeWindow editorWindow = nullptr;
    vst::ERect editorRect{0, 0, 700, 1140};
    ValueEntry valueEntry;
    bool compactMode = false;
    float uiScale = 1.0f;
};

}  // namespace korven::editor
