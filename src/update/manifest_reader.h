// Picks one product's entry out of version_manifest.json by plain text rules (no JSON
// parser): from the product's quoted key on, the first occurrence of each member key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace KorvenUpdateShield {

// What a member may hold; a server's text beyond it is not kept. The version must be a
// dotted version of one to three numbers of up to nine digits (a leading v or V
// allowed), at most kVersionLimit characters, or it is empty; the notes are cut to
// kNotesLimit bytes, never inside a UTF-8 character; a longer link than kUrlLimit is
// empty (a cut link would lead elsewhere).
constexpr size_t kVersionLimit = 32;
constexpr size_t kNotesLimit = 2000;
constexpr size_t kUrlLimit = 2048;

struct ManifestEntry {
    bool found = false;
    std::string version;
    uint32_t build = 0;
    std::string url;
    std::string notes;
};

ManifestEntry ParseManifestEntry(std::string_view text, std::string_view productName);

// The value of one member searched from `from`: after the quoted key, its colon, then
// blanks and quotes skipped, up to a quote, comma, closing brace or line break. Empty
// when any step finds nothing.
std::string manifestMemberValue(std::string_view text, size_t from, std::string_view key);

// True for "3", "v3.1", "V3.0.12": the only versions a manifest entry keeps.
bool isDottedVersion(std::string_view version);

// The longest start of text of at most limit bytes that does not end inside a UTF-8
// character.
std::string_view cutAtCharacter(std::string_view text, size_t limit);

// strtoul's reading of a build number: blanks, an optional sign, leading digits; empty
// or non-numeric gives 0, overflow 4294967295.
uint32_t parseBuildNumber(std::string_view value);

// "V2.5" -> (2, 5, 0): leading v, V and spaces skipped, up to three dotted runs of digits.
std::array<uint32_t, 3> parseVersionTriple(std::string_view version);

}  // namespace KorvenUpdateShield
