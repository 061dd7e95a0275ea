/*
 * Pins the text produced by the number formatter, its custom patterns and the composite Format
 * call. The number tests are tables of value, specifier and expected text, which ExpectAll sends
 * through ToString, so a new case is usually one more row. The shortcut functions G, Fixed and
 * Number are checked against the same results. Broken patterns must throw FormatError, and the
 * last test swaps the process locale to show that output and parsing do not follow it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "platform/format/Format.h"
#include "platform/format/NumberParse.h"

using namespace plat::format;

namespace {

struct NumberCase {
    NumberArg value;
    std::string spec;
    std::string expected;
};

std::string Describe(const NumberCase& c) {
    const char* type[] = {"float", "double", "signed", "unsigned"};
    // The names are indexed by the numeric value of GetType, so their order must match that
    // enumeration.
    return std::string(type[static_cast<int>(c.value.GetType())]) + " with \"" + c.spec + "\"";
}

void ExpectAll(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) EXPECT_EQ(ToString(c.value, c.spec), c.expected) << Describe(c);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// A float is cut to seven significant digits and a double to fifteen, which hides binary noise
// such as that in 0.1f + 0.2f. Exponent form starts when the decimal exponent reaches the
// precision or falls below -4: 9999999 stays plain while 1e7f becomes 1E+07, and 0.0001 stays
// plain while 0.00001 becomes 1E-05. With G3 the precision is 3, so 1234.5678, whose exponent is
// 3, gives 1.23E+03. Negative zero loses its sign.
TEST(NumberFormat, GeneralFormKeepsSevenOrFifteenDigitsWithoutTrailingZeros) {
    ExpectAll({
        {30, "", "30"},
        {12.5f, "", "12.5"},
        {1.05f * 100.0f, "", "105"},
        {0.1f + 0.2f, "", "0.3"},
        {1e7f, "", "1E+07"},
        {9999999.0f, "", "9999999"},
        {12345678.0f, "", "1.234568E+07"},
        {0.0001f, "", "0.0001"},
        {0.00001f, "", "1E-05"},
        {-0.000015f, "", "-1.5E-05"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {0.1, "", "0.1"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {-0.0f, "", "0"},
        {-0.0, "", "0"},
        {kNaN, "", "NaN"},
        {kInf, "", "Infinity"},
        {-kInf, "F2", "-Infinity"},
        {int64_t{INT64_MIN}, "", "-9223372036854775808"},
        {uint64_t{UINT64_MAX}, "", "18446744073709551615"},
        {1234.5678f, "G3", "1.23E+03"},
        {1234.5678f, "G5", "1234.6"},
    });
    EXPECT_EQ(G(12.5f), "12.5");
    EXPECT_EQ(G(2.5), "2.5");
}

// The double 2.675 is stored slightly below that value, so rounding the exact binary value to two
// places would give 2.67. Cutting to fifteen digits first restores 2.675, and the half then goes
// away from zero to 2.68. A result that rounds to zero has no minus sign: -0.001 gives 0.00, but
// -0.005 gives -0.01.
TEST(NumberFormat, FixedAndNumberRoundHalfAwayFromZeroAfterTheDigitCut) {
    ExpectAll({
        {0.125f, "F2", "0.13"},
        {2.675, "F2", "2.68"},
        {-0.001, "F2", "0.00"},
        {-0.005, "F2", "-0.01"},
        {999.995, "F2", "1000.00"},
        {2.5f, "F0", "3"},
        {-2.5f, "F0", "-3"},
        {1.5f, "F", "1.50"},
        {7, "F3", "7.000"},
        {1e20f, "F0", "100000000000000000000"},
        {1572864.0f / 1024.0f / 1024.0f, "N2", "1.50"},
        {1234567, "N2", "1,234,567.00"},
        {12.25, "N1", "12.3"},
        {-1234.5f, "N0", "-1,235"},
        {999999.5, "N0", "1,000,000"},
        {123.0f, "N2", "123.00"},
        {42, "D5", "00042"},
        {-42, "D", "-42"},
    });
    EXPECT_EQ(Fixed(0.125f, 2), "0.13");
    EXPECT_EQ(Number(1234567, 2), "1,234,567.00");
}

// A # prints nothing for a missing digit, so 0.4 rounds to 0 and gives an empty text, while a 0
// forces a digit. Commas after the last digit place divide by 1,000 each: 1234567 with two of them
// is 1.234567, printed as 1. Literals keep their place among the digits, which fill from the
// right, so 3456 in 00-00-00 becomes 00-34-56.
TEST(NumberFormat, CustomPatternsPlaceDigitsAroundLiterals) {
    const std::vector<NumberCase> cases{
        {0.4f, "#", ""},
        {0.5f, "#", "1"},
        {-2.5f, "#", "-3"},
        {-0.4f, "#", ""},
        {59.5f, "#", "60"},
        {0.0f, "#", ""},
        {5, "00", "05"},
        {-5, "00", "-05"},
        {1234, "00", "1234"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891f, "#,#", "1,234,568"},
        {0.5, "#.##", ".5"},
        {1.0, "#.##", "1"},
        {1.5, ".00", "1.50"},
        {3.14159, "0.0##", "3.142"},
        {3.1, "0.0##", "3.1"},
        {0.256f, "0.0%", "25.6%"},
        {1234567, "#,##0,,", "1"},
        {12, "[00]", "[12]"},
        {12, "\\#0", "#12"},
        {7, "0'時間'", "7時間"},
        {123456, "00-00-00", "12-34-56"},
        {3456, "00-00-00", "00-34-56"},
    };
    // Twice: the second pass reads patterns analysed before, some of them pushed out since.
    ExpectAll(cases);
    ExpectAll(cases);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ToString(59.5f, "#"), "60");
}

// D works for integers only, so it is refused for a float. Patterns with sections or exponents are
// refused too, not printed approximately.
TEST(NumberFormat, RefusesUnknownSpecifiersAndPatterns) {
    EXPECT_THROW(ToString(1.5f, "Q2"), plat::FormatError);
    EXPECT_THROW(ToString(1.5f, "D2"), plat::FormatError);
    EXPECT_THROW(Custom(1, "0;-0"), plat::FormatError);
    EXPECT_THROW(Custom(1, "0.00E+00"), plat::FormatError);
    EXPECT_THROW(Custom(1, "'open"), plat::FormatError);
    EXPECT_THROW(Custom(1, "'open"), plat::FormatError) << "a refused pattern is refused every time";
    EXPECT_THROW(Fixed(1.0, 100), plat::FormatError);
}

namespace {

// Offers both overloads so that the test can tell which one Format calls: plain for {0}, and the
// one with a specifier for {0:x}, which receives x without the colon.
struct Stamp {
    std::string ToString() const { return "plain"; }
    std::string ToString(std::string_view spec) const { return "spec:" + std::string(spec); }
};

}  // namespace

// Doubled braces stand for one literal brace, so {{{0}}} with 3 gives {3}. A positive width pads
// on the left and a negative one on the right; text that already fills the width is not cut. A
// null C string formats as empty text.
TEST(CompositeFormat, FillsPlaceholdersWithFormattedArguments) {
    const Stamp stamp;
    struct Case {
        std::string actual;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Format("Timing:{0}     {1}", 1.5f, 2), "Timing:1.5     2"},
        {Format("(ダウンロードサイズ：{0:N2}MB)", 1572864.0f / 1024 / 1024), "(ダウンロードサイズ：1.50MB)"},
        {Format("{0:00}:{1:00}", 5, 7), "05:07"},
        {Format("{1}{0}{1}", "a", 'b'), "bab"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0} {1}", 0.1, std::string("s")), "0.1 s"},
        {Format("{{{0}}}", 3), "{3}"},
        {Format("[{0,4}][{0,-4}]", "ab"), "[  ab][ab  ]"},
        {Format("[{0,3}]", "あいう"), "[あいう]"},
        {Format("{0} {0:x}", stamp), "plain spec:x"},
        {Format("no arguments"), "no arguments"},
        {Format("{0}", static_cast<const char*>(nullptr)), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(CompositeFormat, RefusesBrokenPatternsAndMissingArguments) {
    for (const char* pattern : {"{1}", "{0", "}", "{a}", "{0:N2", "{-1}", "{0,}", "a}b"}) {
        EXPECT_THROW(Format(pattern, 1), plat::FormatError) << pattern;
    }
}

TEST(NumberFormat, IgnoresACommaDecimalProcessLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // The C locale too, where the system has one with a comma.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns null for a locale the system lacks, so the loop stops at the first one
    // installed. With none installed, only the C++ locale uses a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }

    // These checks are EXPECT, not ASSERT, because an early return would leave the changed locales
    // in place for later tests.
    EXPECT_EQ(Fixed(1.5f, 2), "1.50");
    EXPECT_EQ(Number(1234.5, 2), "1,234.50");
    EXPECT_EQ(G(12.5f), "12.5");
    EXPECT_EQ(Format("{0:N2}%", 99.5f), "99.50%");
    float parsed = 0;
    EXPECT_TRUE(TryParseFloat("1.5", parsed));
    EXPECT_EQ(parsed, 1.5f);
    EXPECT_FALSE(TryParseFloat("1,5", parsed));

    // The saved name had to be copied into a string, since later setlocale calls may overwrite the
    // buffer behind the returned pointer.
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
}
