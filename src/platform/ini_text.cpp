/*
 * Scans INI text from top to bottom through views into the caller's text, so no part of it is
 * copied until a value is returned. The lookup takes off one line at a time, trims it and waits
 * first for the wanted section header, then for the wanted key; the first match ends the search.
 * Turning a value into a number is a separate step that the lookup doesn't use.
 */
#include "platform/ini_text.h"

#include <cstdint>

namespace korven::platform {
namespace {

// The private-profile reader's blanks; 0x1a is the old end-of-file mark.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII letters only and no locale, so a host's setlocale can't change which names match; other
// bytes must be equal as they stand.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Next line without its end; lines end in LF, CR LF or a lone CR.
bool nextLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    size_t end = 0;
    while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r') ++end;
    line = rest.substr(0, end);
    size_t skip = end;
    if (skip < rest.size()) {
        // CR LF is skipped as one line end: "a\r\nb" has end 1 and skip 3, which leaves "b".
        skip += (rest[skip] == '\r' && skip + 1 < rest.size() && rest[skip + 1] == '\n') ? 2 : 1;
    }
    rest.remove_prefix(skip);
    return true;
}

std::string stripQuotes(std::string_view value) {
    // The size test keeps a lone quote, which is its own front and back, as plain text.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

std::optional<std::string> findIniValue(std::string_view text, std::string_view section, std::string_view key) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    section = trim(section);
    key = trim(key);
    bool inSection = false;
    bool sectionSeen = false;
    std::string_view line;
    while (nextLine(text, line)) {
        line = trim(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // The last bracket closes the name, so "[a]b]" names "a]b". A line with no closing
            // bracket is treated as a key line.
            const size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                // Only the first section of a name counts, as the Windows reader does.
                if (inSection) return std::nullopt;
                inSection = !sectionSeen && sameName(trim(line.substr(1, close - 1)), section);
                sectionSeen = sectionSeen || inSection;
                continue;
            }
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        const std::string_view name = trim(line.substr(0, equals));
        if (!sameName(name, key)) continue;
        if (equals == std::string_view::npos) return std::string();
        // Trimmed before the quotes go, so blanks inside them survive.
        return stripQuotes(trim(line.substr(equals + 1)));
    }
    return std::nullopt;
}

int parseProfileInt(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && isBlank(value[i])) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint32_t result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        // Unsigned, so too many digits wrap instead of overflowing a signed int: "4294967295"
        // comes back as -1.
        result = result * 10u + static_cast<uint32_t>(value[i] - '0');
    }
    if (negative) result = 0u - result;
    return static_cast<int>(result);
}

}  // namespace korven::platform
