// effEditKeyDown's key codes (VST 2.4 virtual keys) as the editor's own host keys.
#pragma once

namespace korven::vst2 {

// An editor::HostKey, or kHostKeyNone for a key the editor does not take.
int editorKeyOf(int virtualKey);

}  // namespace korven::vst2
