// The literals and symbols the descriptions are written with.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/parameter_table.h"
#include "turtle_text.h"

namespace korven::lv2 {
namespace {

TEST(TurtleText, StringsEscapeWhatTurtleReservesAndKeepUtf8) {
    // The text with a NUL is given its length, 13, because a plain C string would end at the NUL.
    // Some literals are split because a hex escape would otherwise swallow a following letter such
    // as d or e.
    const struct {
        std::string text, literal;
    } kCases[] = {
        {"Drum Bus Glue & Punch", "\"Drum Bus Glue & Punch\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext\rback\ttab", "\"line\\nnext\\rback\\ttab\""},
        {std::string("nul\0bell\x07"
                     "del\x7F",
                     13),
         "\"nul\\u0000bell\\u0007del\\u007F\""},
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\xA5\x81",
         "\"Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xF0\x9F\xA5\x81\""},
        {"", "\"\""},
    };
    for (const auto& c : kCases) EXPECT_EQ(turtleString(c.text), c.literal);

    // Malformed UTF-8 must throw instead of being copied into a description.
    const char* kBroken[] = {"\xC3", "a\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"};
    for (const char* text : kBroken) EXPECT_THROW(turtleString(text), std::invalid_argument) << text;
}

// Hosts read a decimal literal as a double and keep it as a float.
float hostReads(const std::string& literal) {
    double value = 0.0;
    // from_chars stops at the first character it cannot use, so comparing the end pointer proves
    // that the whole literal is one number.
    const auto read = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    EXPECT_EQ(read.ptr, literal.data() + literal.size()) << literal;
    return static_cast<float>(value);
}

// Negative zero loses its sign, and 39.96f is written with the few digits that bring back the same
// float, not its full binary expansion.
TEST(TurtleText, DecimalsAreShortAndReadBackAsTheSameFloat) {
    const struct {
        float value;
        const char* literal;
    } kCases[] = {{0.0f, "0.0"}, {-0.0f, "0.0"}, {5.0f, "5.0"}, {-100.0f, "-100.0"}, {0.5f, "0.5"}, {39.96f, "39.96"}};
    for (const auto& c : kCases) EXPECT_EQ(decimalLiteral(c.value), c.literal) << c.value;

    // Every real value a row maps a thousandth step to, and a few awkward floats.
    int checked = 0;
    for (int i = 0; i < kNumParams; ++i) {
        if (kParamTable[i].kind != ParamKind::kContinuous) continue;
        // Both ends are included, so each continuous row gives 1001 values, from 0.0 to 1.0 in
        // stored terms.
        for (int k = 0; k <= 1000; ++k) {
            const float real = realValue(i, static_cast<float>(k) / 1000.0f);
            const std::string literal = decimalLiteral(real);
            ASSERT_EQ(hostReads(literal), real) << kParamTable[i].name << " " << literal;
            ASSERT_NE(literal.find('.'), std::string::npos) << "a decimal, not an integer: " << literal;
            ++checked;
        }
    }
    // Guards against a loop that skipped every row: a single continuous row already makes 1001
    // checks.
    EXPECT_GT(checked, 1000);
    // Very small and very large magnitudes must survive too. 16777217 has no float of its own and
    // is already 16777216 when the test receives it.
    for (const float awkward : {1e-7f, std::numeric_limits<float>::min(), 16777217.0f, 3.4e38f, -0.1f}) {
        EXPECT_EQ(hostReads(decimalLiteral(awkward)), awkward) << awkward;
    }

    // Infinity and NaN have no decimal form, so they must throw.
    for (const float broken : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_THROW(decimalLiteral(broken), std::invalid_argument);
    }
}

// Letters become lower case, a leading digit gets an underscore in front, and an empty name
// becomes a lone underscore. Replacement works by byte, so a two-byte letter turns into two
// underscores.
TEST(TurtleText, SymbolsComeFromNamesAndAreValid) {
    const struct {
        const char* name;
        const char* symbol;
    } kCases[] = {{"Dry/Wet", "dry_wet"},
                  {"AutoLnk", "autolnk"},
                  {"SoftClp", "softclp"},
                  {"808 Kick", "_808_kick"},
                  {"", "_"},
                  {"\xC3\x9C"
                   "ber",
                   "__ber"}};
    for (const auto& c : kCases) {
        EXPECT_EQ(portSymbol(c.name), c.symbol);
        EXPECT_TRUE(isValidSymbol(portSymbol(c.name))) << c.name;
    }
    // The validity check is also tried on its own, because portSymbol's results alone would never
    // show it refusing anything.
    for (const char* bad : {"", "1a", "a-b", "a b", "\xC3\x9C"}) EXPECT_FALSE(isValidSymbol(bad)) << bad;
    for (const char* good : {"_", "in_l", "A9", "_808"}) EXPECT_TRUE(isValidSymbol(good)) << good;
}

}  // namespace
}  // namespace korven::lv2
