/*
 * Turns raw bytes into text that can stand between JSON quotes, in one pass and with no state kept
 * between calls.
 */
#include "feedback/json_escape.h"

namespace korven::feedback {

std::string jsonEscape(const std::string& text) {
    std::string out;
    // An eighth extra leaves room for some two-byte escapes; a longer result still grows by
    // itself.
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "  ";
        } else if (c >= 0x20 && c <= 0x7e) {
            out += ch;
        }
    }
    return out;
}

}  // namespace korven::feedback
