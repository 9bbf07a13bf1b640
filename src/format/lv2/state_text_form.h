// The state text as this plug-in writes it, checked before a restore touches anything:
// the prefix, a program of the bank, a colon, then every parameter as a plain decimal
// number, each followed by a comma, and nothing after (but a NUL).
#pragma once

#include <cstddef>

namespace korven::lv2 {

// Longer texts are refused unread; ours are under 200 bytes.
constexpr size_t kMaxStateTextBytes = 4096;

bool wellFormedStateText(const char* text, size_t size, int programCount);

}  // namespace korven::lv2
