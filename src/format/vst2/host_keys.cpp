/*
 * Maps the host's virtual keys to the editor's key codes, with no state of its own.
 */
#include "format/vst2/host_keys.h"

#include "editor/value_entry.h"
#include "format/vst2/vst_abi.h"

namespace korven::vst2 {

int editorKeyOf(int virtualKey) {
    using namespace editor;
    switch (virtualKey) {
        case vst::VKEY_BACK: return kHostKeyBack;
        case vst::VKEY_RETURN:
        case vst::VKEY_ENTER: return kHostKeyReturn;
        case vst::VKEY_ESCAPE: return kHostKeyEscape;
        case vst::VKEY_ADD: return kHostKeyAdd;
        case vst::VKEY_SUBTRACT: return kHostKeySubtract;
        case vst::VKEY_DECIMAL: return kHostKeyDecimal;
        default: break;
    }
    // Relies on the ten numpad codes being consecutive: VKEY_NUMPAD3 is 27, and 27 - 24 gives
    // kHostKeyDigit0 + 3.
    if (virtualKey >= vst::VKEY_NUMPAD0 && virtualKey <= vst::VKEY_NUMPAD9)
        return kHostKeyDigit0 + (virtualKey - vst::VKEY_NUMPAD0);
    return kHostKeyNone;
}

}  // namespace korven::vst2
