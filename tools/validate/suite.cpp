#include "suite.h"

#include <cstdio>
#include <cstring>

namespace korven::validate {

constexpr size_t kShownFailures = 12;

Suite::Suite(std::string name) : name_(std::move(name)) { std::printf("== %s\n", name_.c_str()); }

void Suite::figure(const std::string& text) const {
    std::printf("  %s\n", text.c_str());
    std::fflush(stdout);
}

void Suite::fail(const std::string& what) {
    ++checks_;
    if (++failures_ <= kShownFailures) std::printf("  FAIL %s\n", what.c_str());
    if (failures_ == kShownFailures + 1) std::printf("  (further failures only counted)\n");
    std::fflush(stdout);
}

bool Suite::check(bool condition, const std::string& what) {
    if (!condition) {
        fail(what);
        return false;
    }
    ++checks_;
    return true;
}

bool wellFormedState(const char* text, size_t length, int programs) {
    static const char kPrefix[] = "KORVENTSI_V1:";
    const size_t prefix = sizeof kPrefix - 1;
    if (text == nullptr || length < prefix || std::memcmp(text, kPrefix, prefix) != 0) return false;
    size_t i = prefix;
    int program = 0;
    const size_t digitsStart = i;
    while (i < length && text[i] >= '0' && text[i] <= '9' && i - digitsStart < 6) program = program * 10 + (text[i++] - '0');
    if (i == digitsStart || program >= programs || i >= length || text[i++] != ':') return false;
    for (int value = 0; value < 17; ++value) {
        // "d.dddddd," with a value of at most 1.000000
        if (length - i < 9) return false;
        const char* v = text + i;
        if ((v[0] != '0' && v[0] != '1') || v[1] != '.' || v[8] != ',') return false;
        for (int d = 2; d < 8; ++d)
            if (v[d] < '0' || v[d] > '9' || (v[0] == '1' && v[d] != '0')) return false;
        i += 9;
    }
    return i == length;
}

}  // namespace korven::validate
