// The Linux editor windows the exported entry point hands each instance.
#pragma once

#include "editor/editor_windows.h"

namespace korven::platform {

editor::EditorWindows& nativeEditorWindows();

}  // namespace korven::platform
