// The manifest reader's character rules, the build number, the version triple and the
// state decision, as tables.
#include <gtest/gtest.h>

#include <string>

#include "update/manifest_reader.h"
#include "update/update_decision.h"

namespace {

using namespace KorvenUpdateShield;

// Feeds literal text to four functions that need no file or network: the manifest reader, the
// build-number parser, the version parser and the update decision. The reader's cases are value
// parameters, so each runs as a named test of its own, while the other three tables are looped
// over inside a single test. The build and version that the reader cuts out are the kind of values
// the decision then weighs against the installed ones.
struct EntryCase {
    const char* name;
    std::string text;
    bool found;
    std::string version;
    uint32_t build;
    std::string url;
    std::string notes;
};

// gtest finds this overload through the argument's namespace, so it must stay beside EntryCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ManifestEntryRules : public testing::TestWithParam<EntryCase> {};

TEST_P(ManifestEntryRules, CutsTheMembersOut) {
    const EntryCase& c = GetParam();
    // The product name is fixed, so a case controls whether it is found by the key it writes in
    // its text.
    const ManifestEntry e = ParseManifestEntry(c.text, "KorvenTransientShaper");
    EXPECT_EQ(e.found, c.found);
    EXPECT_EQ(e.version, c.version);
    EXPECT_EQ(e.build, c.build);
    EXPECT_EQ(e.url, c.url);
    EXPECT_EQ(e.notes, c.notes);
}

// The search for members starts at the product's name and does not stop at its closing brace, so a
// missing one can come from a later product. A found entry may still have all members empty. In
// the last row the url value ends at the inner quote, giving "see ", and the first "version" after
// the name is the one inside that value, so 4.0.0 is taken, up to the brace, and 3.0.0 is never
// reached.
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

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ManifestEntryRules, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(ManifestBuild, ReadLikeStrtoulIn32Bits) {
    // Too large values stop at 4294967295 on every platform: with a 64-bit long, a plain cast of
    // 4294967296 would give 0. A minus sign wraps instead, so "-1" also ends at the maximum. Text
    // without leading digits gives 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"20261121", 20261121u}, {"", 0u},          {"abc", 0u},          {" 12x", 12u},
        {"+5", 5u},              {"-1", 4294967295u}, {"4294967295", 4294967295u},
        {"4294967296", 4294967295u}, {"99999999999999999999", 4294967295u}, {"007", 7u},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseBuildNumber(text), expected) << '"' << text << '"';
}

TEST(VersionTriple, Examples) {
    using T = std::array<uint32_t, 3>;
    // Anything before the first digit or dot is skipped, as in "v v3.4.5". A dot moves on to the
    // next part even with no digits before it, so ".5" is 0.5.0 and "3..1" is 3.0.1. Parts not
    // given are 0, and a fourth is ignored.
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
    // A higher build is enough by itself, even with version 2.0.0. An equal or lower build leaves
    // it to the version: build 1 with "3.1" is an update because 3.1.0 is above 3.0.0. An empty
    // version counts as 0.0.0, which is never newer.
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
