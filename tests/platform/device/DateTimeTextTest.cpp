/*
 * Checks how dates are written with patterns and read back from text. Writing covers custom
 * patterns, one-letter standard patterns and use inside format::Format, with Japanese day names
 * and noon markers. Parsing accepts a small set of fixed layouts and refuses anything close to
 * them; TryParse reports failure with false where Parse throws. Text with a zone is converted to
 * the device's local time, which the expectations take to be +09:00.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DateTime.h"
#include "platform/format/Format.h"
#include "platform/format/FormatError.h"
#include "tests/platform/device/DeviceFixture.h"

using namespace plat;

using DateTimeText = DeviceTest;

TEST_F(DateTimeText, WritesCustomAndStandardPatterns) {
    // The extra 456,789 ticks are 45.6789 ms, enough to fill all seven fraction digits with a
    // leading zero.
    const DateTime local = DateTime(2020, 4, 1, 9, 5, 3, DateTimeKind::Local).AddTicks(456'789);
    const DateTime utc(2020, 4, 1, 13, 0, 0, DateTimeKind::Utc);
    const DateTime plain(2020, 12, 31, 0, 0, 7);
    struct Case {
        DateTime value;
        const char* pattern;
        std::string expected;
    };
    // "fff" cuts the fraction off without rounding, giving 045. "FFF" drops trailing zeros, and
    // with nothing left the dot goes too, giving "07". Quotes and the backslash protect literal
    // letters. A lone "d" means the standard short date, so "%d" is needed to get just the day
    // number. "K" depends on the kind: an offset for local, "Z" for UTC and nothing for
    // unspecified. An empty pattern behaves like "G".
    const std::vector<Case> cases = {
        {local, "yyyy/MM/dd HH:mm:ss", "2020/04/01 09:05:03"},
        {local, "yyyy/MM/dd HH:mm", "2020/04/01 09:05"},
        {local, "HH:mm:ss", "09:05:03"},
        {local, "MM/dd", "04/01"},
        {local, "yyyy-MM-dd", "2020-04-01"},
        {local, "M/d H:m:s", "4/1 9:5:3"},
        {local, "yy yyyyy", "20 02020"},
        {local, "ss.fff", "03.045"},
        {local, "ss.FFFFFFF", "03.0456789"},
        {plain, "ss.FFF", "07"},
        {utc, "h:mm tt", "1:00 午後"},
        {local, "hh tt", "09 午前"},
        {local, "ddd dddd", "水 水曜日"},
        {local, "'yyyy' \\H \"MM\"", "yyyy H MM"},
        {local, "%d", "1"},
        {local, "zzz|zz|z|K", "+09:00|+09|+9|+09:00"},
        {utc, "zzz K", "+00:00 Z"},
        {plain, "%K", ""},
        {local, "G", "2020/04/01 9:05:03"},
        {local, "d", "2020/04/01"},
        {local, "t", "9:05"},
        {local, "D", "2020年4月1日"},
        {local, "o", "2020-04-01T09:05:03.0456789+09:00"},
        {utc, "s", "2020-04-01T13:00:00"},
        {utc, "R", "Wed, 01 Apr 2020 13:00:00 GMT"},
        {plain, "", "2020/12/31 0:00:07"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(local.ToString(), "2020/04/01 9:05:03");
    // Only the first colon ends the argument number; the one in "HH:mm" belongs to the pattern.
    EXPECT_EQ(format::Format("{0:yyyy/MM/dd HH:mm} / {0}", local), "2020/04/01 09:05 / 2020/04/01 9:05:03");

    // In order: an unknown standard letter, more than seven fraction digits, an unclosed quote, a
    // backslash with nothing after it and a percent sign with no letter.
    for (const char* bad : {"Q", "ffffffff", "'open", "abc\\", "%"}) {
        EXPECT_THROW(local.ToString(bad), FormatError) << bad;
    }
}

TEST_F(DateTimeText, ParsesExactlyTheDocumentedForms) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Without a zone the clock is kept as written and the kind stays unspecified. With one, the
    // value becomes local: 19:05 at -05:00 is 00:05 UTC the next day and 09:05 at +09:00. The row
    // at the end of year 9999 would pass the range when nine hours are added, so it clamps to
    // MaxValue. The slash layout with a time allows one-digit months, days and hours.
    const std::vector<Case> accepted = {
        {"2020-04-01T09:05", DateTime(2020, 4, 1, 9, 5, 0), DateTimeKind::Unspecified},
        {"2020-04-01T09:05:03", DateTime(2020, 4, 1, 9, 5, 3), DateTimeKind::Unspecified},
        {"2020-04-01T09:05:03.5", DateTime(2020, 4, 1, 9, 5, 3, 500), DateTimeKind::Unspecified},
        {"2020-04-01T09:05:03.1234567", DateTime(2020, 4, 1, 9, 5, 3).AddTicks(1'234'567), DateTimeKind::Unspecified},
        {"2020-04-01T00:05:03Z", DateTime(2020, 4, 1, 9, 5, 3), DateTimeKind::Local},
        {"2020-04-01T09:05+09:00", DateTime(2020, 4, 1, 9, 5, 0), DateTimeKind::Local},
        {"2020-03-31T19:05:00.25-05:00", DateTime(2020, 4, 1, 9, 5, 0, 250), DateTimeKind::Local},
        {"9999-12-31T23:59:59Z", DateTime::MaxValue, DateTimeKind::Local},
        {"2020-04-01 09:05:03", DateTime(2020, 4, 1, 9, 5, 3), DateTimeKind::Unspecified},
        {"1900-01-01 00:00:00", DateTime(1900, 1, 1), DateTimeKind::Unspecified},
        {"2020-04-01 09:05", DateTime(2020, 4, 1, 9, 5, 0), DateTimeKind::Unspecified},
        {"2020/4/1 9:05", DateTime(2020, 4, 1, 9, 5, 0), DateTimeKind::Unspecified},
        {"2024/02/29 23:59:59", DateTime(2024, 2, 29, 23, 59, 59), DateTimeKind::Unspecified},
        {"2020/04/01", DateTime(2020, 4, 1), DateTimeKind::Unspecified},
        {"0001/01/01", DateTime::MinValue, DateTimeKind::Unspecified},
    };
    for (const Case& c : accepted) {
        DateTime parsed;
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text << " gave " << parsed.ToString("o");
        // Checked separately because comparing two values ignores their kind.
        EXPECT_EQ(parsed.Kind(), c.kind) << c.text;
        EXPECT_EQ(DateTime::Parse(c.text), c.expected);
    }

    // A date without a time is accepted only with slashes and two-digit parts. A fraction needs
    // the "T" layout with seconds, and a zone needs "T" as well. Offsets need two-digit hours, a
    // colon, minutes below 60 and at most 14:00. The rows in years 1 and 9999 fail because their
    // UTC instant is itself out of range, unlike the accepted "Z" row, which passes the end only
    // in local time.
    const std::vector<const char*> refused = {
        "",
        "2020-04-01",
        "2020/4/1",
        "2020/4/01",
        "2020-4-1 09:05",
        "2020-04-01T9:05",
        "2020-04-01T09:5",
        "2020-04-01 09:05:03.5",
        "2020-04-01 09:05Z",
        "2020-04-01T09:05:03.12345678",
        "2020-04-01T09:05:03.",
        "2020-04-01T09:05.5",
        "2020-02-30T00:00",
        "2021-02-29 00:00",
        "2020-13-01 00:00",
        "2020-00-10 00:00",
        "2020-04-01T24:00",
        "2020-04-01T23:60",
        "2020-04-01T23:59:60",
        "0000-01-01T00:00",
        "20200-01-01T00:00",
        "202-01-01T00:00",
        " 2020-04-01T09:05",
        "2020-04-01T09:05 ",
        "2020-04-01t09:05",
        "2020-04-01T09:05+15:00",
        "2020-04-01T09:05+14:01",
        "2020-04-01T09:05+09:60",
        "2020-04-01T09:05+0900",
        "2020-04-01T09:05+9:00",
        "0001-01-01T00:00:00+01:00",
        "9999-12-31T23:59:59-01:00",
        "2020/04/01 9:5",
        "2020/123/1 9:05",
        "2020/04/01 24:00",
        "2020/04/01T09:05",
        "2020.04.01",
        "April 1, 2020",
        "2020-04-01T09:05:03Z\n",
    };
    for (const char* text : refused) {
        // Starts from a recognisable value to show that a failed TryParse leaves its output
        // untouched.
        DateTime parsed(42);
        EXPECT_FALSE(DateTime::TryParse(text, parsed)) << text;
        EXPECT_EQ(parsed.Ticks(), 42) << text;
        EXPECT_THROW(DateTime::Parse(text), FormatError) << text;
    }
    DateTime withNul;
    // The length of 17 takes in the NUL after the 16 visible characters. Read as a C string the
    // text would end before it and be accepted.
    EXPECT_FALSE(DateTime::TryParse(std::string_view("2020-04-01T09:05\0", 17), withNul));
}

TEST_F(DateTimeText, DefaultTextParsesBackToTheSameValue) {
    // The default text holds whole seconds, so values without a fraction are used. They include
    // the first day, with its one-digit hour, and the last second of the range.
    for (const DateTime& d : {DateTime(2020, 4, 1, 9, 5, 3), DateTime(1, 1, 1), DateTime(9999, 12, 31, 23, 59, 59)}) {
        EXPECT_EQ(DateTime::Parse(d.ToString()), d) << d.ToString();
        EXPECT_EQ(DateTime::Parse(d.ToString("yyyy-MM-ddTHH:mm:ss")), d);
    }
}
