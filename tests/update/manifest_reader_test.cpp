// The manifest reader's character rules, the build number, the version triple and the
// state decision, as tables.
#include <gtest/gtest.h>

#include <string>

#include "update/manifest_reader.h"
#include "update/update_decision.h"

namespace {

using namespace KorvenUpdateShield;

// One row of the table: text goes in and the other members are what must come out. A member that
// isn't there is expected as "" or 0, while found tells only whether the product's name was met,
// so a row can have found true and everything else empty.
struct EntryCase {
    const char* name;
    std::string text;
    bool found;
    std::string version;
    uint32_t build;
    std::string url;
    std::string notes;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. A failing row is then shown by its name instead of a dump of its bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ManifestEntryRules : public testing::TestWithParam<EntryCase> {};

// Each row compares all five members, so it also pins down what must stay empty. The checks are
// EXPECT, not ASSERT, so that one run shows every member that differs.
TEST_P(ManifestEntryRules, CutsTheMembersOut) {
    const EntryCase& c = GetParam();
    const ManifestEntry e = ParseManifestEntry(c.text, "KorvenTransientShaper");
    EXPECT_EQ(e.found, c.found);
    EXPECT_EQ(e.version, c.version);
    EXPECT_EQ(e.build, c.build);
    EXPECT_EQ(e.url, c.url);
    EXPECT_EQ(e.notes, c.notes);
}

// The rows hold the reader to a scan over characters, not to JSON parsing. The notes value say
// \"hi\" now gives `say \`, because the quote after the backslash already ends it. In the last row
// the url holds the text "version": 4.0.0, which comes before the real member, so 4.0.0 is
// expected and not 3.0.0. A value with no end before the text runs out counts as missing.
const EntryCase kEntries[] = {
    {"whole_entry",
     "{\n  \"KorvenTransientShaper\": {\n    \"version\": \"3.1.0\",\n    \"build\": 20270101,\n"
     "    \"url\": \"https://r.example/ts\",\n    \"notes\": \"Faster detector.\"\n  }\n}\n",
     true, "3.1.0", 20270101, "https://r.example/ts", "Faster detector."},
    {"compact_quoted_build",
     "{\"KorvenTransientShaper\":{\"version\":\"v3.0.2\",\"build\":\"20261200\",\"url\":\"u\",\"notes\":\"n\"}}", true,
     "v3.0.2", 20261200, "u", "n"},
    {"product_missing", "{\"KorvenCompressor\":{\"version\":\"9.9.9\",\"build\":1}}", false, "", 0, "", ""},
    {"name_is_case_sensitive", "{\"korventransientshaper\":{\"version\":\"9.9.9\"}}", false, "", 0, "", ""},
    {"text_before_the_product_is_never_looked_at",
     "{\"KorvenCompressor\":{\"version\":\"9.9.9\",\"notes\":\"other\"},"
     "\"KorvenTransientShaper\":{\"version\":\"3.0.1\",\"build\":5}}",
     true, "3.0.1", 5, "", ""},
    {"missing_member_taken_from_a_later_product",
     "{\"KorvenTransientShaper\":{\"version\":\"3.0.1\"},\"KorvenGate\":{\"notes\":\"gate notes\"}}", true, "3.0.1", 0,
     "", "gate notes"},
    {"members_in_any_order", "{\"KorvenTransientShaper\":{\"notes\":\"N\",\"url\":\"U\",\"build\":7,\"version\":\"1.2\"}}",
     true, "1.2", 7, "U", "N"},
    {"blanks_and_quotes_after_the_colon_skipped",
     "{\"KorvenTransientShaper\":{\"version\" :  \t\"  3.0.4\" , \"build\":\r\n 12 }}", true, "3.0.4", 12, "", ""},
    {"value_ends_at_comma_brace_or_line_break",
     "{\"KorvenTransientShaper\":{\"version\":3.2.1,\"build\":9}\"url\":abc\r\n\"notes\":line one\nline two}", true,
     "3.2.1", 9, "abc", "line one"},
    {"escapes_not_decoded", "{\"KorvenTransientShaper\":{\"notes\":\"say \\\"hi\\\" now\"}}", true, "", 0, "", "say \\"},
    {"empty_value", "{\"KorvenTransientShaper\":{\"version\":\"\",\"build\":\"\",\"notes\":\"\"}}", true, "", 0, "", ""},
    {"no_colon_after_the_key", "{\"KorvenTransientShaper\":{\"notes\"}", true, "", 0, "", ""},
    {"no_end_before_the_text_ends", "{\"KorvenTransientShaper\":{\"notes\":\"runs off", true, "", 0, "", ""},
    {"only_skippable_characters_left", "{\"KorvenTransientShaper\":{\"notes\":  \"\" \n", true, "", 0, "", ""},
    {"key_inside_another_value_counts",
     "{\"KorvenTransientShaper\":{\"url\":\"see \"version\": 4.0.0}\", \"version\": \"3.0.0\"}}", true, "4.0.0", 0, "see ",
     ""},
};

// The row's name becomes the last part of the test's name, as in
// Rules/ManifestEntryRules.CutsTheMembersOut/whole_entry. googletest accepts only letters, digits
// and underscores there and wants no name twice, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Rules, ManifestEntryRules, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// Builds a manifest with a single member. The value is pasted in without escaping and ends at the
// first quote, comma, brace or line break it holds, so the callers pass values free of those.
std::string entryWith(const std::string& member, const std::string& value) {
    return "{\"KorvenTransientShaper\":{\"" + member + "\":\"" + value + "\"}}";
}

// Equal, told without printing a mebibyte.
testing::AssertionResult same(const std::string& got, const std::string& expected) {
    if (got == expected) return testing::AssertionSuccess();
    // The sizes are printed because two long texts may share their first 48 bytes: 2001 and 2000
    // times 'n' differ only in the count.
    return testing::AssertionFailure() << got.size() << " bytes \"" << got.substr(0, 48) << "...\", expected "
                                       << expected.size() << " bytes \"" << expected.substr(0, 48) << "...\"";
}

// A server's text goes no further than the panel can use: the version only as a dotted
// version of at most 32 characters, the notes cut to 2000 bytes between characters, the
// link only up to a length a real one has.
TEST(ManifestMemberCaps, VersionIsAShortDottedTriple) {
    // A version that breaks the form is dropped whole, not shortened: one to three components of
    // one to nine digits, with an optional v or V in front. The longest form has 1 + 9 + 1 + 9 + 1
    // + 9 = 30 characters. "3.0.1-beta" is refused here, although parseVersionTriple, given the
    // same text, reads 3, 0, 1.
    const std::pair<std::string, std::string> cases[] = {
        {"3.1.0", "3.1.0"},
        {"v3.0.2", "v3.0.2"},
        {"V2.5", "V2.5"},
        {"4", "4"},
        {"v123456789.123456789.123456789", "v123456789.123456789.123456789"},  // the longest form
        {"1234567890.1.1", ""},                                               // ten digits in a component
        {"1.2.3.4", ""},
        {"3.0.1-beta", ""},
        {"3..1", ""},
        {"abc", ""},
        {"v", ""},
        {"1.", ""},
        {std::string(40, '1'), ""},
        {"1." + std::string(1024 * 1024, '0'), ""},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_TRUE(same(ParseManifestEntry(entryWith("version", value), "KorvenTransientShaper").version, expected))
            << value.substr(0, 40);
    }
}

// Unlike the version and the link, notes that are too long are kept up to the limit.
TEST(ManifestMemberCaps, NotesCutTo2000BytesBetweenCharacters) {
    const std::string e = "\xC3\xA9";           // é, two bytes
    const std::string snow = "\xE2\x98\x83";     // ☃, three bytes
    struct Case {
        std::string notes;
        std::string expected;
    };
    // The rows put a character's end just on the limit and just past it. 1998 bytes and the three
    // of ☃ make 2001; a cut at 2000 would leave two bytes of it, which is not valid UTF-8, so the
    // expected text goes back to 1998. With 1997 bytes before it ☃ ends at 2000 and stays, and
    // only the x is lost.
    const Case cases[] = {
        {std::string(2000, 'n'), std::string(2000, 'n')},
        {std::string(2001, 'n'), std::string(2000, 'n')},
        {std::string(1999, 'n') + e, std::string(1999, 'n')},  // é would end at byte 2001
        {std::string(1998, 'n') + e + "x", std::string(1998, 'n') + e},
        {std::string(1998, 'n') + snow, std::string(1998, 'n')},
        {std::string(1997, 'n') + snow + "x", std::string(1997, 'n') + snow},
        {std::string(1024 * 1024, 'w'), std::string(2000, 'w')},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(ParseManifestEntry(entryWith("notes", c.notes), "KorvenTransientShaper").notes, c.expected))
            << c.notes.size();
    }
}

TEST(ManifestMemberCaps, UrlOfARealLengthOnly) {
    // 25 characters and 2000 more make 2025, which must pass unchanged. The 100 added below make
    // 2125, and that link must come back empty, since a shortened one would lead to another
    // address.
    const std::string url = "https://releases.example/" + std::string(2000, 'p');
    EXPECT_EQ(ParseManifestEntry(entryWith("url", url), "KorvenTransientShaper").url, url);
    EXPECT_TRUE(same(ParseManifestEntry(entryWith("url", url + std::string(100, 'p')), "KorvenTransientShaper").url, ""));
    // A build number is read from its leading digits whatever follows.
    EXPECT_EQ(ParseManifestEntry(entryWith("build", "20270101" + std::string(1024 * 1024, '7')),
                                 "KorvenTransientShaper")
                  .build,
              4294967295u);
}

TEST(ManifestBuild, ReadLikeStrtoulIn32Bits) {
    // Too large a number stays at the 32-bit maximum and doesn't wrap: 4294967296 gives
    // 4294967295, not 0. This needs care where unsigned long has 64 bits, as strtoul itself
    // doesn't overflow there. "-1" gives the same value by negation, as strtoul does it.
    const std::pair<const char*, uint32_t> cases[] = {
        {"20261121", 20261121u}, {"", 0u},          {"abc", 0u},          {" 12x", 12u},
        {"+5", 5u},              {"-1", 4294967295u}, {"4294967295", 4294967295u},
        {"4294967296", 4294967295u}, {"99999999999999999999", 4294967295u}, {"007", 7u},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseBuildNumber(text), expected) << '"' << text << '"';
}

TEST(VersionTriple, Examples) {
    using T = std::array<uint32_t, 3>;
    // Missing and empty components count as 0, so "3..1" is 3, 0, 1 and ".5" is 0, 5, 0. Anything
    // after the third component is ignored.
    const std::pair<const char*, T> cases[] = {
        {"V2.5", {2, 5, 0}},    {"3.0.1-beta", {3, 0, 1}}, {"3..1", {3, 0, 1}}, {"no digits", {0, 0, 0}},
        {"", {0, 0, 0}},        {"v v3.4.5", {3, 4, 5}},   {"1.2.3.4", {1, 2, 3}}, {"10.20", {10, 20, 0}},
        {"3.0.0", {3, 0, 0}},   {".5", {0, 5, 0}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseVersionTriple(text), expected) << '"' << text << '"';
}

TEST(UpdateDecision, BuildFirstThenVersion) {
    struct Case {
        uint32_t build;
        const char* version;
        UpdateState expected;
    };
    const uint32_t installed = 20261121;
    // Either a higher build or a higher version is enough, and neither can veto the other: build 1
    // with "3.1" is an update, and so is installed + 1 with "2.0.0". A missing build (0) or
    // version ("") therefore never announces an update by itself.
    const Case cases[] = {
        {installed, "3.0.0", UpToDate},          {installed, "3.0.1", UpdateAvailable},
        {installed - 1, "3.0.0", UpToDate},      {installed + 1, "3.0.0", UpdateAvailable},
        {installed + 1, "2.0.0", UpdateAvailable}, {1, "3.1", UpdateAvailable},
        {installed, "2.9.9", UpToDate},          {installed, "", UpToDate},
        {0, "v3.0.0", UpToDate},                 {0, "4", UpdateAvailable},
        {4294967295u, "", UpdateAvailable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideUpdateState(c.build, c.version, installed, "3.0.0"), c.expected)
            << c.build << " " << c.version;
    }
}

}  // namespace
