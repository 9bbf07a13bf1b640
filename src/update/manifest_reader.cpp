/*
 * Extracts one product's version, build number, download address and notes from the manifest by
 * plain text search, without building a JSON tree. ParseManifestEntry locates the quoted product
 * name, reads each member from that position on, then validates or bounds the result. A rejected
 * value becomes empty while the entry still counts as found. The helpers share no state, and
 * parseVersionTriple stands apart from this path, turning a version text into three numbers.
 */
#include "update/manifest_reader.h"

namespace KorvenUpdateShield {
namespace {

// The quotes make the match exact: "build" with both quotes does not match inside "buildDate".
std::string quoted(std::string_view name) {
    std::string q;
    q.reserve(name.size() + 2);
    q.push_back('"');
    q.append(name);
    q.push_back('"');
    return q;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string manifestMemberValue(std::string_view text, size_t from, std::string_view key) {
    const size_t keyAt = text.find(quoted(key), from);
    if (keyAt == std::string_view::npos) return {};
    const size_t colon = text.find(':', keyAt);
    if (colon == std::string_view::npos) return {};
    // Skipping the opening quote along with white space lets strings and bare numbers share one
    // path: both "build": 42} and "build": "42"} yield 42. An empty string followed by a comma
    // starts and ends at that comma, giving an empty result.
    const size_t start = text.find_first_not_of(" \t\r\n\"", colon + 1);
    if (start == std::string_view::npos) return {};
    const size_t end = text.find_first_of("\",}\r\n", start);
    // A value with no terminator may have been cut off, so it counts as missing.
    if (end == std::string_view::npos) return {};
    return std::string(text.substr(start, end - start));
}

bool isDottedVersion(std::string_view version) {
    if (version.empty() || version.size() > kVersionLimit) return false;
    size_t i = version[0] == 'v' || version[0] == 'V' ? 1 : 0;
    for (int component = 0; component < 3; ++component) {
        const size_t digitsFrom = i;
        while (i < version.size() && isDigit(version[i])) ++i;
        // Nine digits at most keeps a component at or below 999999999, which parseVersionTriple
        // can hold in 32 bits without wrapping.
        if (i == digitsFrom || i - digitsFrom > 9) return false;
        if (i == version.size()) return true;
        if (version[i] != '.') return false;
        ++i;
    }
    return false;  // a fourth component, or a trailing dot after the third
}

// The limit counts bytes. With a limit of 10 and a two-byte character at offsets 9 and 10, the cut
// moves back to 9 and drops that character whole.
std::string_view cutAtCharacter(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t cut = limit;
    // A continuation byte (10xxxxxx) at the cut belongs to a character begun before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

uint32_t parseBuildNumber(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    uint64_t n = 0;
    bool overflow = false;
    for (; i < value.size() && isDigit(value[i]); ++i) {
        n = n * 10 + static_cast<uint64_t>(value[i] - '0');
        // Clamping at each step keeps the next multiplication by ten well within 64 bits, however
        // many digits follow. An overflow returns the maximum whatever the sign; text without
        // digits gives 0.
        if (n > 0xffffffffull) {
            overflow = true;
            n = 0xffffffffull;
        }
    }
    if (overflow) return 0xffffffffu;
    const uint32_t v = static_cast<uint32_t>(n);
    return negative ? 0u - v : v;  // strtoul negates in unsigned arithmetic
}

// Missing components stay 0, so "v1.4" gives {1, 4, 0}. Parsing stops at the first character that
// is neither a digit nor a separating dot, so "1.4-beta" gives the same.
std::array<uint32_t, 3> parseVersionTriple(std::string_view version) {
    std::array<uint32_t, 3> triple{0, 0, 0};
    size_t i = 0;
    while (i < version.size() && (version[i] == 'v' || version[i] == 'V' || version[i] == ' ')) ++i;
    for (int component = 0; component < 3; ++component) {
        uint32_t value = 0;
        while (i < version.size() && isDigit(version[i])) value = value * 10 + static_cast<uint32_t>(version[i++] - '0');
        triple[component] = value;
        if (i >= version.size() || version[i] != '.') break;
        ++i;
    }
    return triple;
}

ManifestEntry ParseManifestEntry(std::string_view text, std::string_view productName) {
    ManifestEntry entry;
    const size_t productAt = text.find(quoted(productName));
    if (productAt == std::string_view::npos) return entry;
    entry.found = true;
    entry.version = manifestMemberValue(text, productAt, "version");
    if (!isDottedVersion(entry.version)) entry.version.clear();
    entry.build = parseBuildNumber(manifestMemberValue(text, productAt, "build"));
    entry.url = manifestMemberValue(text, productAt, "url");
    // An overlong address is dropped whole because a shortened one would point elsewhere; notes
    // remain readable when cut.
    if (entry.url.size() > kUrlLimit) entry.url.clear();
    entry.notes = std::string(cutAtCharacter(manifestMemberValue(text, productAt, "notes"), kNotesLimit));
    return entry;
}

}  // namespace KorvenUpdateShield
