// The typed value entry: digits typed while a knob is aimed go to its parameter.
#pragma once

#include <cstdint>
#include <string>

#include "platform/native_window.h"

namespace korven::editor {

// Key-handler results shared by the window's key handling and the keys a host passes on.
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

constexpr size_t kValueEntryMaxChars = 10;
constexpr uint64_t kValueEntryExpiryMs = 8000;

// The Windows virtual keys the entry listens to, under names of our own so that this
// header can sit next to the system's VK_ macros.
namespace winkey {
constexpr int kBack = 0x08;
constexpr int kReturn = 0x0D;
constexpr int kEscape = 0x1B;
constexpr int kNumpad0 = 0x60;
constexpr int kNumpad9 = 0x69;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kOemPlus = 0xBB;
constexpr int kOemMinus = 0xBD;
constexpr int kOemPeriod = 0xBE;
}  // namespace winkey

// The keys without a character that a host may pass on from its own window; a format's
// adapter translates its key codes to these. 0: none.
enum HostKey : int {
    kHostKeyNone = 0,
    kHostKeyBack,
    kHostKeyReturn,
    kHostKeyEscape,
    kHostKeyAdd,
    kHostKeySubtract,
    kHostKeyDecimal,
    kHostKeyDigit0,  // the keypad's digits, kHostKeyDigit0 + n
    kHostKeyDigit9 = kHostKeyDigit0 + 9,
};

// Drops pending text that has had no accepted key for more than eight seconds
// (the editor's timer runs this too). Returns true when text was dropped.
bool expireValueEntry(ValueEntry& entry, uint64_t now);

// The key handlers; `now` is the tick count in ms. Each returns a KeyResult.
KeyResult valueEntryChar(ValueEntry& entry, int ch, uint64_t now);
KeyResult valueEntryKey(ValueEntry& entry, int virtualKey, uint64_t now);       // Windows keys
KeyResult valueEntryHostKey(ValueEntry& entry, int character, int hostKey, uint64_t now);  // HostKey

// Aims the entry at a parameter (-1 for none) with empty text.
void aimValueEntry(ValueEntry& entry, int32_t target);

class EditorPort;

// Acts on a key result: on kKeyCommit stores the typed number in the target's real unit
// (and saves the vault); repaints window on any non-zero result. True when the key was
// used.
bool commitValueEntry(EditorPort& plugin, platform::NativeWindow window, int keyResult);

}  // namespace korven::editor
