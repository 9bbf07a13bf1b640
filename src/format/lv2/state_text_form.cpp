/*
 * Checks a state text in one forward pass: each helper moves a shared position past what it
 * accepted, and the first mismatch refuses the whole text.
 */
#include "format/lv2/state_text_form.h"

#include <cstring>

#include "common/parameter_ids.h"
#include "model/state_chunk.h"

namespace korven::lv2 {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances pos past one or more digits; false when there are none.
bool digits(const char* text, size_t length, size_t& pos) {
    const size_t start = pos;
    while (pos < length && isDigit(text[pos])) ++pos;
    return pos > start;
}

// [-]digits[.digits]
bool decimal(const char* text, size_t length, size_t& pos) {
    // Takes -1.5 and 2, but not .5 or 1., since digits are needed on both sides of a point.
    if (pos < length && text[pos] == '-') ++pos;
    if (!digits(text, length, pos)) return false;
    if (pos < length && text[pos] == '.') {
        ++pos;
        return digits(text, length, pos);
    }
    return true;
}

}  // namespace

bool wellFormedStateText(const char* text, size_t size, int programCount) {
    if (text == nullptr || size == 0 || size > kMaxStateTextBytes) return false;
    const void* nul = std::memchr(text, '\0', size);
    // The NUL is optional but must be the last byte: three characters and a NUL need a size of 4.
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
    if (nul != nullptr && length + 1 != size) return false;  // bytes after the end
    if (length < kStatePrefixLength || std::memcmp(text, kStatePrefix, kStatePrefixLength) != 0) return false;

    size_t pos = kStatePrefixLength;
    int program = 0;
    const size_t programStart = pos;
    // At most four digits keeps the sum below at 9999 or less, so it cannot overflow.
    if (!digits(text, length, pos) || pos - programStart > 4) return false;
    for (size_t i = programStart; i < pos; ++i) program = program * 10 + (text[i] - '0');
    if (program >= programCount || pos >= length || text[pos] != ':') return false;
    ++pos;
    for (int i = 0; i < kNumParams; ++i) {
        // The comma is required after the last parameter too; 1e3 fails here, at the e.
        if (!decimal(text, length, pos) || pos >= length || text[pos] != ',') return false;
        ++pos;
    }
    return pos == length;
}

}  // namespace korven::lv2
