#include "plugin/model/number_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace korven {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string formatFixed(double value, int decimals, bool plusSign) {
    char buffer[352];
    char* cursor = buffer;
    if (plusSign && !std::signbit(value)) *cursor++ = '+';
    const auto result =
        std::to_chars(cursor, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string formatGeneral(double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool parseIntPrefix(const char* text, size_t length, int& out) {
    size_t i = 0;
    while (i < length && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= length || text[i] < '0' || text[i] > '9') return false;
    long long magnitude = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (text[i] - '0');
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = static_cast<int>(value);
    return true;
}

namespace {

// strtod / strtof: white space, an optional sign, then the longest valid decimal, hex,
// "inf" or "nan" prefix, rounded once to T.
template <class T>
size_t parsePrefix(const char* text, size_t length, T& out) {
    out = 0;
    size_t i = 0;
    while (i < length && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= length || text[i] == '+' || text[i] == '-') return 0;

    const char* start = text + i;
    const char* end = text + length;
    const bool hex = end - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X');
    const char* digits = hex ? start + 2 : start;
    T magnitude = 0;
    std::from_chars_result result{digits, std::errc::invalid_argument};
    // from_chars would take a second sign after "0x"; strtod reads just the "0" there.
    if (!(hex && digits < end && (*digits == '+' || *digits == '-'))) {
        result = std::from_chars(digits, end, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
    }
    if (result.ec == std::errc::invalid_argument) {
        if (!hex) return 0;
        // "0x" without hex digits: strtod reads just the "0".
        result.ptr = start + 1;
        magnitude = 0;
    } else if (result.ec == std::errc::result_out_of_range) {
        // strtod answers HUGE_VAL for overflow and 0 for underflow; from_chars leaves
        // the value alone, so tell the two apart by the exponent's sign.
        bool tiny = false;
        for (const char* p = digits; p + 1 < result.ptr; ++p) {
            if ((*p == 'e' || *p == 'E' || (hex && (*p == 'p' || *p == 'P'))) && p[1] == '-') tiny = true;
        }
        magnitude = tiny ? T(0) : std::numeric_limits<T>::infinity();
    }
    out = negative ? -magnitude : magnitude;
    return static_cast<size_t>(result.ptr - text);
}

}  // namespace

size_t parseDoublePrefix(const char* text, size_t length, double& out) { return parsePrefix(text, length, out); }

size_t parseFloatPrefix(const char* text, size_t length, float& out) { return parsePrefix(text, length, out); }

}  // namespace korven
