/*
 * Turns raw values into Turtle literals and port symbols, throwing on input it cannot represent.
 * turtleString walks its text one UTF-8 sequence at a time, with utf8SequenceLength both
 * validating and giving the step. decimalLiteral searches for a short text and proves it by
 * reading it back. portSymbol makes symbols from names, while isValidSymbol checks a finished one.
 */
#include "turtle_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace korven::lv2 {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 (overlong forms,
// surrogates and values above U+10FFFF are not well-formed).
size_t utf8SequenceLength(std::string_view text, size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t code = 0;
    uint32_t smallest = 0;
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and those above 0xF4 only values past
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, smallest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, smallest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, smallest = 0x10000;
    else return 0;
    // Keeps the loop below from reading past the end when the text stops mid-sequence.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The lead byte alone does not settle this: E0 80 80 decodes to 0, below 0x800, and ED A0 80
    // to the surrogate 0xD800.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string turtleString(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) throw std::invalid_argument("text is not UTF-8: " + std::string(text));
        const char c = text[i];
        if (length > 1) {
            out.append(text.substr(i, length));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            const unsigned char u = static_cast<unsigned char>(c);
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
        i += length;
    }
    out += '"';
    return out;
}

std::string decimalLiteral(float value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a port value is not a finite number");
    if (value == 0.0f) return "0.0";  // also -0, which reads back as 0 anyway
    // Hosts parse the literal as a double and narrow it, so the text is checked that way.
    char text[64];
    // Tries the fewest decimals first, so the first match is the shortest: 0.25 fails as "0.2" and
    // passes as "0.25". Starting at one keeps a decimal point in whole values.
    for (int decimals = 1; decimals <= 50; ++decimals) {
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        // The buffer is full, and more decimals would only need more room.
        if (written.ec != std::errc()) break;
        double back = 0.0;
        std::from_chars(text, written.ptr, back);
        if (static_cast<float>(back) == value) return std::string(text, written.ptr);
    }
    throw std::invalid_argument("no decimal literal reads back as the port value");
}

std::string integerLiteral(int value) { return std::to_string(value); }

// Works byte by byte, so a two-byte UTF-8 character becomes two underscores. Different names can
// give one symbol, as "Dry/Wet" and "Dry Wet" do; describePorts refuses such duplicates.
std::string portSymbol(std::string_view name) {
    std::string symbol;
    for (const char c : name) {
        const bool upper = c >= 'A' && c <= 'Z';
        const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        symbol += upper ? static_cast<char>(c - 'A' + 'a') : (kept ? c : '_');
    }
    // An empty name becomes "_", and "4x Punch" becomes "_4x_punch".
    if (symbol.empty() || (symbol[0] >= '0' && symbol[0] <= '9')) symbol.insert(symbol.begin(), '_');
    return symbol;
}

bool isValidSymbol(std::string_view text) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // Digits pass only after the first character: "a2" is valid, "2a" is not.
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

}  // namespace korven::lv2
