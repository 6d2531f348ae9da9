/*
 * Runs tables of texts through the three number parsers and checks both the returned flag and the
 * value written. The output variable starts at 99, which no case expects, so a parser that left it
 * alone on failure would be caught: refusal must store 0. The tables also pin down forms that
 * strtol or strtod would treat differently.
 */
#include "framework/core/ParseUtils.h"

#include <gtest/gtest.h>

#include <climits>

TEST(ParseUtils, ParseInt)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // A bare x counts as a hex prefix only after a minus: -x10 is -16, while x10 and -0x10 are
    // refused. A lone minus or 0x, with no digits, is accepted as 0.
    const Case cases[] = {
        {"123", true, 123},
        {"0x1f", true, 31},
        {"0X1F", true, 31},
        {"-42", true, -42},
        {"12a", false, 0},
        {"", false, 0},
        {"-", true, 0},
        {"-x10", true, -16},
        {"x10", false, 0},
        {"-0x10", false, 0},
        {"0x", true, 0},
        {"1x", false, 0},
        {"ff", false, 0},
        {" 1", false, 0},
        {"+1", false, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
    };
    for (const Case& c : cases) {
        int value = 99;
        EXPECT_EQ(Quor::ParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseUtils, ParseDouble)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Exponents and a leading plus are refused, but digits may be missing on either side of the
    // point.
    const Case cases[] = {
        {"-2.50", true, -2.5}, {"1e3", false, 0.0},  {"", false, 0.0},      {"3", true, 3.0},
        {".5", true, 0.5},     {"1.25", true, 1.25}, {"1.2.3", false, 0.0}, {"1-2", false, 0.0},
        {"+1", false, 0.0},    {"-", true, 0.0},     {"12.", true, 12.0},
    };
    for (const Case& c : cases) {
        double value = 99.0;
        EXPECT_EQ(Quor::ParseDouble(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(ParseUtils, ParseDecimalInRangeRefusesWhatDoesNotFit)
{
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    };
    // Both limits are inclusive, and a lone minus is refused here, unlike in the other two
    // parsers. Leading zeros do not mean octal.
    const Case cases[] = {
        {"7", true, 7},       {"-7", true, -7},          {"007", true, 7},
        {"1000", true, 1000}, {"-1000", true, -1000},    {"1001", false, 0},
        {"-1001", false, 0},  {"-2147483648", false, 0}, {"99999999999999999999999", false, 0},  // past 64 bits
        {"", false, 0},       {"-", false, 0},           {"+5", false, 0},
        {" 5", false, 0},     {"5x", false, 0},          {"0x5", false, 0},
    };
    for (const Case& c : cases) {
        int64_t value = 99;
        EXPECT_EQ(Quor::ParseDecimalInRange(c.text, -1000, 1000, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}
