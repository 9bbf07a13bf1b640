// The shape of a whole state text, as effGetChunk must hand it out: the prefix, a program
// index in 0..programs-1 and seventeen values in 0..1 with six decimals, each followed by
// its comma. Shared by the validator and the fuzz targets.
#pragma once

#include <cstddef>
#include <cstring>

namespace korven::validate {

inline bool wellFormedState(const char* text, size_t length, int programs) {
    static const char kPrefix[] = "KORVENTSI_V1:";
    const size_t prefix = sizeof kPrefix - 1;
    if (text == nullptr || length < prefix || std::memcmp(text, kPrefix, prefix) != 0) return false;
    size_t i = prefix;
    int program = 0;
    while (i < length && i < prefix + 6 && text[i] >= '0' && text[i] <= '9') program = program * 10 + (text[i++] - '0');
    if (i == prefix || program >= programs || i >= length || text[i++] != ':') return false;
    for (int value = 0; value < 17; ++value, i += 9) {
        // "d.dddddd," with a value of at most 1.000000
        if (length - i < 9) return false;
        const char* v = text + i;
        if ((v[0] != '0' && v[0] != '1') || v[1] != '.' || v[8] != ',') return false;
        for (int d = 2; d < 8; ++d)
            if (v[d] < '0' || v[d] > '9' || (v[0] == '1' && v[d] != '0')) return false;
    }
    return i == length;
}

}  // namespace korven::validate
