/*
 * Checks text helpers that count and cut UTF-8 strings by UTF-16 code units, and the percent
 * encoder, which works on bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/format/Text.h"

using namespace plat::format;

// An emoji counts as two units, a surrogate pair. In the malformed rows each byte counts as one.
TEST(Utf16Text, CountsCodeUnitsOverUtf8) {
    struct Case {
        std::string text;
        size_t units;
    };
    const std::vector<Case> cases = {
        {"", 0},    {"abc", 3},  {"あa", 2},      {"ｶﾀｶﾅ", 4},     {"😀", 2},
        {"a😀b", 4}, {"\xFF", 1}, {"\xE3\x81", 2}, {"\xC0\xAF", 2}, {"\xED\xA0\x80", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16Text, CutsAndMapsIndicesByCodeUnits) {
    EXPECT_EQ(Utf16Substr("あいう", 1, 1), "い");
    EXPECT_EQ(Utf16Substr("あいう", 1), "いう");
    EXPECT_EQ(Utf16Substr("あいう", 3), "");
    EXPECT_EQ(Utf16Substr("a😀b", 1, 2), "😀");
    // The cut starts inside the emoji's pair, so the remaining half becomes U+FFFD. The literal is
    // split because b would otherwise be read as part of the hex escape.
    EXPECT_EQ(Utf16Substr("a😀b", 2, 2),
              "\xEF\xBF\xBD"
              "b");
    EXPECT_THROW(Utf16Substr("あいう", 4), plat::ArgumentError);
    EXPECT_THROW(Utf16Substr("あいう", 2, 2), plat::ArgumentError);

    const std::string text = "a😀bあ";
    EXPECT_EQ(Utf16Index(text, 0), 0u);
    EXPECT_EQ(Utf16Index(text, 5), 3u);
    EXPECT_EQ(Utf16Index(text, text.find("あ")), 4u);
    EXPECT_EQ(Utf16Index(text, text.find("x")), std::string::npos);
    EXPECT_EQ(Utf8Offset(text, 3), 5u);
    // Unit 2 is the emoji's second half, so the offset falls back to its first byte, 1.
    EXPECT_EQ(Utf8Offset(text, 2), 1u);
    EXPECT_EQ(Utf8Offset(text, 99), text.size());
}

TEST(PercentEncoding, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    EXPECT_EQ(PercentEncode("お"), "%E3%81%8A");
    EXPECT_EQ(PercentEncode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(PercentEncode("a b/c?d=e&f+\n"), "a%20b%2Fc%3Fd%3De%26f%2B%0A");
    EXPECT_EQ(PercentEncode("デバイス : "), "%E3%83%87%E3%83%90%E3%82%A4%E3%82%B9%20%3A%20");
}
