#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

#include "model/number_text.h"

namespace korven {
namespace {

TEST(NumberText, FixedMatchesPrintf) {
    struct Case { double value; int decimals; bool plus; const char* text; };
    const Case cases[] = {
        {0.3043f, 6, false, "0.304300"}, {1.0, 6, false, "1.000000"}, {0.0, 1, true, "+0.0"},
        {-50.0, 1, true, "-50.0"},       {18.0, 1, true, "+18.0"},    {-0.0, 1, true, "-0.0"},
        {0.125, 2, false, "0.12"},       {99.5, 0, false, "100"},     {40.0f, 1, false, "40.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatFixed(c.value, c.decimals, c.plus), c.text) << c.value;
}

TEST(NumberText, FixedHasRoomForAnyDoubleAndPrecision) {
    // Past the fixed buffer: the largest doubles with many decimals, and a long tail of zeros.
    struct Case { double value; int decimals; bool plus; };
    const Case cases[] = {{1.7976931348623157e308, 60, false}, {-1e308, 6, true}, {0.5, 400, true}, {1e300, 52, false}};
    for (const Case& c : cases) {
        std::vector<char> expected(800);
        std::snprintf(expected.data(), expected.size(), c.plus ? "%+.*f" : "%.*f", c.decimals, c.value);
        EXPECT_EQ(formatFixed(c.value, c.decimals, c.plus), std::string(expected.data())) << c.value;
    }
}

TEST(NumberText, GeneralMatchesDefaultStream) {
    EXPECT_EQ(formatGeneral(44100.0), "44100");
    EXPECT_EQ(formatGeneral(0.3043f), "0.3043");
    EXPECT_EQ(formatGeneral(1.0), "1");
    EXPECT_EQ(formatGeneral(0.0), "0");
    EXPECT_EQ(formatGeneral(0.33f), "0.33");
    EXPECT_EQ(formatGeneral(1e-7), "1e-07");
}

TEST(NumberText, DoublePrefixFollowsStrtod) {
    struct Case { const char* text; size_t consumed; double value; };
    const Case cases[] = {
        {"0.5,", 3, 0.5},  {"  -2", 4, -2.0}, {"+1.5x", 4, 1.5}, {"abc", 0, 0.0},  {"", 0, 0.0},
        {"-", 0, 0.0},     {".", 0, 0.0},     {"5.", 2, 5.0},    {"1e3", 3, 1000}, {"1e", 1, 1.0},
        {"0x10", 4, 16.0}, {"0x", 1, 0.0},    {"+-1", 0, 0.0},   {"1e999", 5, HUGE_VAL},
        {"0x-1", 1, 0.0},  {"-0x8", 4, -8.0}, {"1e-999", 6, 0.0}, {"inf", 3, HUGE_VAL},
    };
    for (const Case& c : cases) {
        double value = -123.0;
        EXPECT_EQ(parseDoublePrefix(c.text, std::strlen(c.text), value), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The reader against the C library itself (the test program runs in the C locale): the
// characters consumed and the value, bit for bit (a NaN by its sign).
struct Read {
    size_t consumed;
    double value;
};

Read viaStrtod(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return {static_cast<size_t>(end - text.c_str()), value};
}

Read viaReader(const std::string& text) {
    double value = -123.0;
    const size_t consumed = parseDoublePrefix(text.data(), text.size(), value);
    return {consumed, value};
}

bool sameBits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// MinGW's strtod (the Windows build's) leaves the C rules in two corners where glibc keeps
// them: a text without a number reads as -0 after a '-', and "nan(" takes characters other
// than letters, digits and '_' up to a ')'. The reader keeps the C rules there.
bool mingwCorner(const std::string& text, const Read& want, const Read& got) {
#if defined(_WIN32)
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(c | 0x20);
    if (want.consumed == 0) return got.consumed == 0 && got.value == 0.0;
    if (lower.find("nan(") != std::string::npos) return std::isnan(got.value) && std::isnan(want.value);
#else
    (void)text, (void)want, (void)got;
#endif
    return false;
}

void expectLikeStrtod(const std::string& text) {
    const Read want = viaStrtod(text);
    const Read got = viaReader(text);
    if (mingwCorner(text, want, got)) return;
    EXPECT_EQ(got.consumed, want.consumed) << "\"" << text << "\"";
    EXPECT_TRUE(sameBits(got.value, want.value)) << "\"" << text << "\" reads " << got.value << ", strtod " << want.value;
}

TEST(NumberText, DoublePrefixIsExactlyStrtodOnEdges) {
    const std::string zeros(400, '0');
    const std::vector<std::string> texts = {
        "0." + zeros + "1", "4" + zeros + "e-5", "0." + zeros + "1e500", "1" + zeros + "e-700",
        "0xinf", "0xnan", "0XINFINITY", "0xep+-5", "0x1p-+3", "0x1.8p1", "0x.8p1", "0x.p1", "0x1p", "0x1p+",
        "-0x", "-0x.", "0xg", "1e+", "1e-", ".e5", "-.5e-1x", "infinity", "-Infinit", "INFx", "nan", "-nan",
        "nan(", "nan()", "nan(abc_12)", "NaN(x y)", "in", "na", "1e400", "-1e-400", "0x1p-1080", "0x8p1021",
        "1e-310", "2.4703282292062328e-324", "2.4703282292062327e-324", "1.7976931348623158e308",
        "1.7976931348623159e308", "0x1.fffffffffffff8p1023", "9007199254740993", "\t\n\v\f\r 7", "0e99999999999",
        "0x0p99999999999", "1e99999999999999999999", "1e-99999999999999999999", "-534.2e-790", "-0x1p-99999", "0." + zeros + zeros + "5e800",
    };
    for (const std::string& text : texts) expectLikeStrtod(text);
}

TEST(NumberText, DoublePrefixIsExactlyStrtodOnRandomTexts) {
    static const char kAlphabet[] = "0123456789012345.+-eEpPxX  aAbBcCdDfFiInNtTyY()_\t";
    uint32_t seed = 12345u;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const size_t length = 1 + next() % 24;
        for (size_t i = 0; i < length; ++i) text += kAlphabet[next() % (sizeof kAlphabet - 1)];
        expectLikeStrtod(text);
        // Numbers with long mantissas and exponents near the ends of the range.
        std::string number = (next() % 2 ? "-" : "") + std::to_string(next() % 10);
        if (next() % 2) number += ".";
        for (int i = next() % 40; i > 0; --i) number += static_cast<char>('0' + next() % 10);
        number += "e" + std::to_string(static_cast<int>(next() % 700) - 350);
        expectLikeStrtod(number);
        if (HasFailure()) break;
    }
}

TEST(NumberText, FloatPrefixIsExactlyStrtof) {
    const std::string zeros(400, '0');
    for (const std::string& text : std::vector<std::string>{"0." + zeros + "1", "4" + zeros + "e-50", "0xinf", "0xep+-5", "1e-46", "1e-45",
                                    "3.4028235e38", "3.4028236e38", "-nan", "0x1p-150", "0x1.000001p0", "-534.2e-790"}) {
        char* end = nullptr;
        const float want = std::strtof(text.c_str(), &end);
        float got = -123.0f;
        EXPECT_EQ(parseFloatPrefix(text.data(), text.size(), got), static_cast<size_t>(end - text.c_str())) << text;
        EXPECT_TRUE(sameBits(got, want)) << text << " reads " << got << ", strtof " << want;
    }
}

// Hex texts whose result is subnormal, written with long zero runs and more digits than a
// 64-bit accumulator holds. glibc before 2.41 misrounds these in strtof/strtod (its bug
// 30220: only the last shifted-out bit is looked at), so the expected values are exact
// here: small integers times powers of two, or an exact double cast once to float.
TEST(NumberText, HexSubnormalsRoundOnceToNearest) {
    const std::string z36(36, '0'), z40(40, '0'), f40(40, 'f');
    struct FloatCase { std::string text; float value; };
    const FloatCase floats[] = {
        {"0x.00000000000000000000000000000003847886", static_cast<float>(std::ldexp(double(0x3847886), -152))},
        {"0x.00000000000000000000000000000003606976", static_cast<float>(std::ldexp(double(0x3606976), -152))},
        {"0x." + std::string(300, '0') + "3847886p+1076", static_cast<float>(std::ldexp(double(0x3847886), -152))},
        {"-0x.00000000000000000000000000000003847886" + z40 + "1", -static_cast<float>(std::ldexp(double(0x3847886), -152))},
        {"0x." + z36 + "0c", std::ldexp(2.0f, -149)},             // 1.5 units of 2^-149: a tie, to even
        {"0x." + z36 + "14", std::ldexp(2.0f, -149)},             // 2.5 units: a tie, to even
        {"0x." + z36 + "14" + z40 + "1", std::ldexp(3.0f, -149)},  // just above the tie
        {"0x." + z36 + "13" + f40, std::ldexp(2.0f, -149)},        // just below it
        {"0x." + z36 + "04", 0.0f},                               // half the least subnormal: to even, 0
        {"0x." + z36 + "04" + z40 + "1", std::ldexp(1.0f, -149)},
    };
    for (const FloatCase& c : floats) {
        float value = -123.0f;
        EXPECT_EQ(parseFloatPrefix(c.text.data(), c.text.size(), value), c.text.size()) << c.text;
        EXPECT_TRUE(sameBits(value, c.value)) << c.text << " reads " << std::hexfloat << value << ", exact " << c.value;
    }
    const std::string z267(267, '0');
    struct DoubleCase { std::string text; double value; };
    const DoubleCase doubles[] = {
        {"0x30000002222225p-1077", std::ldexp(double(0x6000000444445), -1074)},  // 5/8 of a unit over
        {"0x0.7fffffffffffeap-1022", std::ldexp(double(0x7ffffffffffff), -1074)},
        {"0x." + z267 + "0a", std::ldexp(2.0, -1074)},             // 2.5 units of 2^-1074: to even
        {"0x." + z267 + "0a" + z40 + "1", std::ldexp(3.0, -1074)},
        {"0x." + z267 + "09" + f40, std::ldexp(2.0, -1074)},
        {"0x." + z267 + "06", std::ldexp(2.0, -1074)},             // 1.5 units: to even
    };
    for (const DoubleCase& c : doubles) {
        double value = -123.0;
        EXPECT_EQ(parseDoublePrefix(c.text.data(), c.text.size(), value), c.text.size()) << c.text;
        EXPECT_TRUE(sameBits(value, c.value)) << c.text << " reads " << std::hexfloat << value << ", exact " << c.value;
    }
}

TEST(NumberText, FloatPrefixRoundsOnceToFloat) {
    // Read through double first, this text would round to 50 exactly.
    const char* text = "50.0000019073486328125000000001";
    float value = 0.0f;
    EXPECT_EQ(parseFloatPrefix(text, std::strlen(text), value), std::strlen(text));
    EXPECT_EQ(value, std::nextafter(50.0f, 51.0f));
    EXPECT_EQ(parseFloatPrefix("1e39", 4, value), 4u);
    EXPECT_TRUE(std::isinf(value));
    EXPECT_EQ(parseFloatPrefix("-12.5x", 6, value), 5u);
    EXPECT_EQ(value, -12.5f);
}

TEST(NumberText, IntPrefixFollowsScanfD) {
    int value = -1;
    EXPECT_TRUE(parseIntPrefix(" 12:", 4, value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(parseIntPrefix("-3", 2, value));
    EXPECT_EQ(value, -3);
    EXPECT_FALSE(parseIntPrefix(":0.5", 4, value));
    EXPECT_FALSE(parseIntPrefix("", 0, value));
    EXPECT_FALSE(parseIntPrefix("+", 1, value));
    // Only the given length is read.
    EXPECT_TRUE(parseIntPrefix("12345", 2, value));
    EXPECT_EQ(value, 12);
}

}  // namespace
}  // namespace korven
