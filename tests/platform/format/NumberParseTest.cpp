/*
 * Checks which texts the integer and float parsers accept, through both the Try form and the
 * throwing form. Each table row holds a text and an optional value, where an empty optional means
 * refusal. A refused text must leave the output argument alone and make the throwing form raise
 * FormatError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/format/NumberParse.h"

using namespace plat::format;

// Leading zeros stay decimal, so 007 is 7. Full-width digits, group commas and a hexadecimal
// prefix are refused, as is a value one past either limit.
TEST(NumberParse, Int32AcceptsSpacesAndASignOnly) {
    struct Case {
        std::string text;
        std::optional<int32_t> expected;
    };
    const std::vector<Case> cases = {
        {" -12 ", -12},
        {"+7", 7},
        {"0", 0},
        {"\t42\n", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"007", 7},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"１２", std::nullopt},
    };
    for (const Case& c : cases) {
        // No row expects -99, so finding it afterwards shows that a refusal wrote nothing.
        int32_t value = -99;
        EXPECT_EQ(TryParseInt32(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
        if (c.expected) {
            EXPECT_EQ(value, *c.expected) << c.text;
            EXPECT_EQ(ParseInt32(c.text), *c.expected);
        } else {
            EXPECT_EQ(value, -99) << "a refused text leaves the result alone: " << c.text;
            EXPECT_THROW(ParseInt32(c.text), plat::FormatError) << c.text;
        }
    }
    // The magnitude of the smallest int64_t does not fit as a positive one, so parsing the digits
    // first and negating afterwards would overflow.
    int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_THROW(ParseInt64("9223372036854775808"), plat::FormatError);
}

// Underflow and overflow differ: 1e-50 is accepted as 0, while 3.5e38, above the largest float of
// about 3.4028235e38, is refused. The C function strtof would take inf and 0x1p3, but this parser
// must not.
TEST(NumberParse, FloatAcceptsDecimalsAndExponentsButNoGroupsOrOverflow) {
    struct Case {
        std::string text;
        std::optional<float> expected;
    };
    const std::vector<Case> cases = {
        {"1.5", 1.5f},
        {" -0.25 ", -0.25f},
        {"+3", 3.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e-50", 0.0f},
        {"3.4028234e38", 3.4028234e38f},
        {"Infinity", INFINITY},
        {"-Infinity", -INFINITY},
        {"1,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {"3.5e38", std::nullopt},
        {"-1e39", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"0x1p3", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const Case& c : cases) {
        float value = -99.0f;
        EXPECT_EQ(TryParseFloat(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
        if (c.expected) {
            EXPECT_EQ(value, *c.expected) << c.text;
        } else {
            EXPECT_EQ(value, -99.0f) << c.text;
            EXPECT_THROW(ParseFloat(c.text), plat::FormatError) << c.text;
        }
    }
    // NaN is unequal even to itself, so it cannot be a row in the table above.
    float nan = 0;
    EXPECT_TRUE(TryParseFloat("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
}
