#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin/model/number_text.h"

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
