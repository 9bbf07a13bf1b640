#include "model/number_text.h"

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
    // The usual texts fit the stack buffer; a huge value with many decimals gets a buffer
    // with room for every digit (309 before the point at most) rather than a cut text.
    char buffer[352];
    std::string large;
    char* first = buffer;
    char* last = buffer + sizeof buffer;
    if (decimals > 0 && static_cast<size_t>(decimals) > sizeof buffer - 320) {
        large.resize(static_cast<size_t>(decimals) + 320);
        first = large.data();
        last = first + large.size();
    }
    char* cursor = first;
    if (plusSign && !std::signbit(value)) *cursor++ = '+';
    const auto result = std::to_chars(cursor, last, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) return std::string();
    return std::string(first, result.ptr);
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

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDecimalDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// The length of word at p, matched without regard to case, or 0.
size_t matchWord(const char* p, const char* end, const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (p + i >= end || (p[i] | 0x20) != word[i]) return 0;
    }
    return i;
}

// "inf", "infinity", "nan" or "nan(" letters, digits and '_' ")": the characters taken, or 0.
size_t specialLength(const char* p, const char* end, bool& isNan) {
    isNan = false;
    if (const size_t inf = matchWord(p, end, "inf")) {
        const size_t rest = matchWord(p + inf, end, "inity");
        return inf + rest;
    }
    const size_t nan = matchWord(p, end, "nan");
    if (nan == 0) return 0;
    isNan = true;
    const char* q = p + nan;
    if (q < end && *q == '(') {
        const char* r = q + 1;
        while (r < end && (isDecimalDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_')) ++r;
        if (r < end && *r == ')') return static_cast<size_t>(r + 1 - p);
    }
    return nan;
}

// Whether a number outside the type's range lies above it (else below): the power of its
// first non-zero digit plus the exponent, in bits for hex. Only far outside the range is
// a number out of range, so the sign of that estimate decides.
bool overflows(const char* digits, const char* mantissaEnd, const char* end, bool hex) {
    long long integerDigits = 0;  // from the first non-zero digit up to the point
    long long fractionZeros = 0;  // zeros after the point before the first non-zero digit
    bool nonZero = false, afterPoint = false;
    for (const char* p = digits; p < mantissaEnd; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (!afterPoint) {
            nonZero = nonZero || *p != '0';
            if (nonZero) ++integerDigits;
        } else if (nonZero || *p != '0') {
            break;
        } else {
            ++fractionZeros;
        }
    }
    const long long lead = integerDigits > 0 ? integerDigits : -fractionZeros;
    long long exponent = 0;
    const char* e = mantissaEnd;
    if (e < end) {
        ++e;  // the 'e' or 'p'
        const bool negative = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        for (; e < end; ++e) exponent = exponent < 100000000 ? exponent * 10 + (*e - '0') : exponent;
        if (negative) exponent = -exponent;
    }
    return (hex ? 4 * lead : lead) + exponent > 0;
}

// strtod / strtof in the C locale: white space, an optional sign, then the longest decimal,
// hex, "inf" or "nan" subject, rounded once to T. The subject's extent is found here, so
// the conversion sees exactly the characters strtod would take.
template <class T>
size_t parsePrefix(const char* text, size_t length, T& out) {
    out = 0;
    const char* end = text + length;
    const char* p = text;
    while (p < end && isSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    const T sign = negative ? T(-1) : T(1);

    bool isNan = false;
    if (const size_t special = specialLength(p, end, isNan)) {
        out = std::copysign(isNan ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity(), sign);
        return static_cast<size_t>(p + special - text);
    }

    const bool hex = end - p >= 2 && p[0] == '0' && (p[1] | 0x20) == 'x';
    const char* digits = hex ? p + 2 : p;
    const auto isDigit = hex ? isHexDigit : isDecimalDigit;
    const char* q = digits;
    size_t count = 0;
    for (; q < end && isDigit(*q); ++q) ++count;
    if (q < end && *q == '.') {
        for (++q; q < end && isDigit(*q); ++q) ++count;
    }
    if (count == 0) {
        if (!hex) return 0;
        out = sign * T(0);  // "0x" without digits: just the "0"
        return static_cast<size_t>(p + 1 - text);
    }
    const char* mantissaEnd = q;
    if (q < end && (*q | 0x20) == (hex ? 'p' : 'e')) {
        const char* e = q + 1;
        if (e < end && (*e == '+' || *e == '-')) ++e;
        if (e < end && isDecimalDigit(*e)) {
            while (e < end && isDecimalDigit(*e)) ++e;
            q = e;
        }
    }

    T magnitude = 0;
    const auto result = std::from_chars(digits, q, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // strtod answers HUGE_VAL for overflow and 0 for underflow; from_chars leaves the value alone.
        magnitude = overflows(digits, mantissaEnd, q, hex) ? std::numeric_limits<T>::infinity() : T(0);
    } else if (result.ec != std::errc{} || result.ptr != q) {
        return 0;  // cannot happen for a subject of this form
    }
    out = sign * magnitude;
    return static_cast<size_t>(q - text);
}

}  // namespace

size_t parseDoublePrefix(const char* text, size_t length, double& out) { return parsePrefix(text, length, out); }

size_t parseFloatPrefix(const char* text, size_t length, float& out) { return parsePrefix(text, length, out); }

}  // namespace korven
