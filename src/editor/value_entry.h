// The typed value entry: digits typed while a knob is aimed go to its parameter.
#pragma once

#include <cstdint>
#include <string>

namespace korven::editor {

// Key-handler results shared by the window's key handling and the host's effEditKeyDown.
enum KeyResult : int {
    kKeyNotUsed = 0,
    kKeyEdited = 1,
    kKeyCommit = 2,
    kKeyCancelled = 3,
};

struct ValueEntry {
    int32_t target = -1;      // parameter index typed text goes to, -1 for none
    std::string text;         // at most 10 characters: digits, one leading sign, one '.'
    uint64_t lastKeyTick = 0; // ms of the last accepted key, 0 for none
};

}  // namespace korven::editor
