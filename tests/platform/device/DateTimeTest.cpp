/*
 * Checks calendar arithmetic, time spans, zone conversion and Unix time, all built on a count of
 * 100-nanosecond ticks from 0001-01-01. The calendar and span tests need no device state and use
 * plain TEST. The zone tests run on the device fixture, whose zone the expectations take to be
 * +09:00 until a test replaces it. Tables of cases carry most checks, with the failing row written
 * into the message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/device/DateTime.h"
#include "platform/format/FormatError.h"
#include "tests/platform/device/DeviceFixture.h"

using namespace plat;

namespace {

constexpr int64_t kDay = TimeSpan::TicksPerDay;

struct Fields {
    int year, month, day, hour, minute, second, millisecond;
};

// Reads the value back through the public accessors, so a round trip covers all seven of them.
Fields FieldsOf(const DateTime& d) {
    return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), d.Millisecond()};
}

bool operator==(const Fields& a, const Fields& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.millisecond == b.millisecond;
}

}  // namespace

TEST(DateTimeCalendar, TicksAndCalendarFieldsRoundTrip) {
    struct Case {
        Fields fields;
        int64_t ticks;
        DayOfWeek day;
    };
    // The last row names the final millisecond of the range. Its 999 ms are 9,990,000 ticks, while
    // the last tick of that second is 9,999,999, hence the 9,999 subtracted from MaxTicks.
    const std::vector<Case> cases = {
        {{1, 1, 1, 0, 0, 0, 0}, 0, DayOfWeek::Monday},
        {{1970, 1, 1, 0, 0, 0, 0}, DateTime::UnixEpochTicks, DayOfWeek::Thursday},
        {{2020, 1, 1, 0, 0, 0, 0}, 637'134'336'000'000'000, DayOfWeek::Wednesday},
        {{2000, 2, 29, 12, 34, 56, 789}, 630'874'244'967'890'000, DayOfWeek::Tuesday},
        {{9999, 12, 31, 23, 59, 59, 999}, DateTime::MaxTicks - 9'999, DayOfWeek::Friday},
    };
    for (const Case& c : cases) {
        const Fields& f = c.fields;
        const DateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
        EXPECT_EQ(d.Ticks(), c.ticks) << f.year;
        // The opposite direction: the fields must come back from the bare tick count.
        EXPECT_TRUE(FieldsOf(DateTime(c.ticks)) == f) << f.year;
        EXPECT_EQ(d.DayOfWeek(), c.day) << f.year;
    }

    // Every day across the century and 400-year boundaries, where the calendar rules turn.
    for (int startYear : {1, 1599, 1699, 1899, 1999, 2099, 9998}) {
        // Taken from the constructor once and then moved on by whole days. A wrong month length or
        // leap rule therefore shows up as a drift between the running count and the constructor.
        int64_t expected = DateTime(startYear, 1, 1).Ticks();
        // Two years per start take in the turning year itself: 1600 and 2000 are leap years, while
        // 1700, 1900 and 2100 are not. The last pair runs to the end of the range.
        for (int year = startYear; year <= startYear + 1; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day) {
                    const DateTime d(expected);
                    // ASSERT stops at the first mismatch, since the days after it would be off as
                    // well.
                    ASSERT_EQ(DateTime(year, month, day).Ticks(), expected) << year << "-" << month << "-" << day;
                    ASSERT_TRUE(d.Year() == year && d.Month() == month && d.Day() == day) << year << "-" << month;
                    expected += kDay;
                }
            }
        }
    }
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    // 1900 is divisible by 100 but not by 400, so February has 28 days and 1 March is day 31 + 28
    // + 1 = 60.
    EXPECT_EQ(DateTime(1900, 3, 1).DayOfYear(), 60);
}

TEST(DateTimeCalendar, RefusesFieldsAndTicksOutsideTheCalendar) {
    // Each row breaks a single field, so a missing check can't hide behind another one. The first
    // two rows ask for 29 February in years that are not leap years.
    const std::vector<Fields> bad = {
        {2021, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
        {2020, 13, 1, 0, 0, 0, 0}, {2020, 0, 1, 0, 0, 0, 0},  {2020, 4, 31, 0, 0, 0, 0}, {2020, 1, 0, 0, 0, 0, 0},
        {2020, 1, 1, 24, 0, 0, 0}, {2020, 1, 1, 0, 60, 0, 0}, {2020, 1, 1, 0, 0, 60, 0}, {2020, 1, 1, 0, 0, 0, 1000},
        {2020, 1, 1, -1, 0, 0, 0},
    };
    for (const Fields& f : bad) {
        EXPECT_THROW(DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond), ArgumentError)
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
    }
    EXPECT_THROW(DateTime(-1), ArgumentError);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentError);
}

TEST(DateTimeCalendar, ArithmeticStaysInsideTheRange) {
    const DateTime d(2020, 2, 28, 23, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(d + TimeSpan::FromHours(2), DateTime(2020, 2, 29, 1, 0, 0));
    EXPECT_EQ((d + TimeSpan::FromHours(2)).Kind(), DateTimeKind::Utc);
    // 2020 is a leap year, so the span covers the last hour of the 28th and the whole of the 29th:
    // 25 hours.
    EXPECT_EQ(DateTime(2020, 3, 1) - d, TimeSpan::FromHours(25));
    EXPECT_EQ(d.AddDays(-0.5), DateTime(2020, 2, 28, 11, 0, 0));
    // Float seconds are added in whole milliseconds.
    EXPECT_EQ(d.AddSeconds(1.0004).Ticks() - d.Ticks(), 1'000 * TimeSpan::TicksPerMillisecond);
    // Halves round away from zero: 1000.5 ms becomes 1001 and -1000.5 ms becomes -1001, while
    // 1000.4 ms above drops to 1000.
    EXPECT_EQ(d.AddSeconds(1.0005).Ticks() - d.Ticks(), 1'001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(d.AddSeconds(-1.0005).Ticks() - d.Ticks(), -1'001 * TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(d.Date(), DateTime(2020, 2, 28));
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(23, 0, 0));
    EXPECT_LT(DateTime::MinValue, d);
    EXPECT_GT(DateTime::MaxValue, d);

    EXPECT_THROW(DateTime::MaxValue + TimeSpan(1), ArgumentError);
    EXPECT_THROW(DateTime::MinValue - TimeSpan(1), ArgumentError);
    // The sum has to be checked against the date range, not just for 64-bit overflow: zero ticks
    // plus a huge span still fits in the integer.
    EXPECT_THROW(DateTime::MinValue + TimeSpan::MaxValue, ArgumentError);
    EXPECT_THROW(DateTime::MaxValue + TimeSpan::MinValue, ArgumentError);
    // A number this large can't be converted to a 64-bit tick count, so the check must come before
    // the cast.
    EXPECT_THROW(d.AddDays(1e300), ArgumentError);
    // NaN compares false with everything, so a test for "too small or too large" alone would let
    // it through.
    EXPECT_THROW(d.AddSeconds(std::numeric_limits<double>::quiet_NaN()), ArgumentError);
}

TEST(TimeSpanValue, ComponentsTotalsAndTextAgree) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        std::string text;
    };
    // 25 hours carry over into one day and one hour. In a negative span each part takes the sign,
    // so -01:30 gives -1 hours and -30 minutes. The text leaves out the day part when it is zero,
    // and the fraction too; otherwise the fraction has seven digits.
    const std::vector<Case> cases = {
        {TimeSpan(), 0, 0, 0, 0, 0, "00:00:00"},
        {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, "1.02:03:04.0050000"},
        {TimeSpan(25, 0, 0), 1, 1, 0, 0, 0, "1.01:00:00"},
        {-TimeSpan(0, 1, 30, 0, 0), 0, -1, -30, 0, 0, "-01:30:00"},
        {TimeSpan(1), 0, 0, 0, 0, 0, "00:00:00.0000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.span.Days(), c.days) << c.text;
        EXPECT_EQ(c.span.Hours(), c.hours) << c.text;
        EXPECT_EQ(c.span.Minutes(), c.minutes) << c.text;
        EXPECT_EQ(c.span.Seconds(), c.seconds) << c.text;
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds) << c.text;
        EXPECT_EQ(c.span.ToString(), c.text);
    }
    EXPECT_EQ(TimeSpan(25, 30, 0).TotalHours(), 25.5);
    // 1.5 ms rounds to 2 ms, the same whole-millisecond rule as AddSeconds.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0015).Ticks(), 2 * TimeSpan::TicksPerMillisecond);
    // This value has no positive counterpart in 64 bits, so its text can't be made by simply
    // negating it, and the negation below has to throw.
    EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
    EXPECT_THROW(-TimeSpan::MinValue, ArgumentError);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), ArgumentError);
    EXPECT_THROW(TimeSpan::FromDays(1e300), ArgumentError);
}

using DateTimeZone = DeviceTest;

TEST_F(DateTimeZone, ConvertsBetweenUtcAndAFixedZone) {
    const DateTime utc(2020, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Equality looks at the ticks and ignores the kind, which is why the kind is checked on its
    // own line.
    EXPECT_EQ(local, DateTime(2020, 1, 1, 21, 0, 0));
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    // A value already of the wanted kind comes back unchanged; the offset must not be applied
    // twice.
    EXPECT_EQ(local.ToLocalTime(), local);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified counts as UTC going to local and as local going to UTC.
    const DateTime unspecified(2020, 1, 1, 12, 0, 0);
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2020, 1, 1, 21, 0, 0));
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2020, 1, 1, 3, 0, 0));
}

TEST_F(DateTimeZone, ConversionsClampAtBothEndsInsteadOfOverflowing) {
    struct Case {
        // Minutes ahead of UTC; negative values lie behind it.
        int zoneMinutes;
        DateTime value;
        bool toLocal;
        int64_t ticks;
    };
    // The second row is 03:00 on the first day: minus nine hours gives -6 hours, which clamps to
    // 0. At -300 going to local, zero minus five hours does the same. The last row moves into the
    // range and isn't clamped, so it gives the full nine hours.
    const std::vector<Case> cases = {
        {540, DateTime(), false, 0},
        {540, DateTime(3 * TimeSpan::TicksPerHour, DateTimeKind::Local), false, 0},
        {540, DateTime::MaxValue, true, DateTime::MaxTicks},
        {-300, DateTime(), true, 0},
        {-300, DateTime::MaxValue, false, DateTime::MaxTicks},
        {540, DateTime(), true, 9 * TimeSpan::TicksPerHour},
    };
    for (const Case& c : cases) {
        Device::SetTimeZone(TimeZone::Fixed(c.zoneMinutes));
        const DateTime converted = c.toLocal ? c.value.ToLocalTime() : c.value.ToUniversalTime();
        EXPECT_EQ(converted.Ticks(), c.ticks) << c.zoneMinutes << (c.toLocal ? " to local" : " to UTC");
        // A clamped result still carries the kind it was converted to.
        EXPECT_EQ(converted.Kind(), c.toLocal ? DateTimeKind::Local : DateTimeKind::Utc);
    }
    EXPECT_THROW(TimeZone::Fixed(14 * 60 + 1), ArgumentError);
}

namespace {

// Sets TZ for one test and puts the previous value back.
class ScopedTz {
  public:
    explicit ScopedTz(const char* value) {
        // The text is copied because the pointer from getenv may stop being valid after setenv.
        // The flag tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv("TZ")) previous_ = old, hadPrevious_ = true;
        setenv("TZ", value, 1);
    }
    ~ScopedTz() {
        if (hadPrevious_) {
            setenv("TZ", previous_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own zone state, so it has to reread TZ after the variable is
        // restored.
        tzset();
    }

  private:
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace

TEST_F(DateTimeZone, SystemZoneFollowsTzIncludingDaylightSaving) {
    // Set once, before TZ changes. The conversions below must follow whichever value is in force
    // when they run.
    Device::SetTimeZone(TimeZone::System());
    {
        // POSIX zone strings count the hours to add to local time to reach UTC, so -9 means nine
        // hours ahead. The inner scope restores TZ before the next zone is set.
        ScopedTz tz("JST-9");
        EXPECT_EQ(DateTime(2020, 1, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2020, 1, 1, 21, 0, 0));
    }
    // Five hours behind UTC, with daylight time from the second Sunday in March to the first
    // Sunday in November, which in 2021 are 14 March and 7 November.
    ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        DateTime local;
        DateTime utc;
    };
    // January uses -5 hours and July -4. The last two rows stand one minute apart in UTC, 06:59
    // and 07:00, while the local clock jumps from 1:59 to 3:00.
    const std::vector<Case> cases = {
        {DateTime(2021, 1, 1, 7, 0, 0), DateTime(2021, 1, 1, 12, 0, 0)},
        {DateTime(2021, 7, 1, 8, 0, 0), DateTime(2021, 7, 1, 12, 0, 0)},
        {DateTime(2021, 3, 14, 1, 59, 0), DateTime(2021, 3, 14, 6, 59, 0)},
        {DateTime(2021, 3, 14, 3, 0, 0), DateTime(2021, 3, 14, 7, 0, 0)},
    };
    for (const Case& c : cases) {
        // SpecifyKind sets the kind without moving the clock, so one row serves both directions.
        EXPECT_EQ(DateTime::SpecifyKind(c.utc, DateTimeKind::Utc).ToLocalTime(), c.local) << c.utc.ToString();
        EXPECT_EQ(DateTime::SpecifyKind(c.local, DateTimeKind::Local).ToUniversalTime(), c.utc) << c.local.ToString();
    }
    // In the spring gap and the autumn overlap the offset after the change is taken.
    EXPECT_EQ(DateTime(2021, 3, 14, 2, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2021, 3, 14, 6, 30, 0));
    // 1:30 comes twice that night, at 05:30 UTC in daylight time and at 06:30 UTC in standard
    // time; the second is expected.
    EXPECT_EQ(DateTime(2021, 11, 7, 1, 30, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(2021, 11, 7, 6, 30, 0));
    // The maximum plus five hours clamps to the end, and zero minus five hours clamps to 0. Zero
    // going to UTC stays in range and moves by the full five hours.
    EXPECT_EQ(DateTime::MaxValue.ToUniversalTime().Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime().ToLocalTime().Ticks(), 0);
    EXPECT_EQ(DateTime().ToUniversalTime().Ticks(), 5 * TimeSpan::TicksPerHour);
}

TEST_F(DateTimeZone, NowComesFromTheWallClockHookInTheDeviceZone) {
    int64_t clock = DateTime(2020, 1, 1, 14, 59, 59, DateTimeKind::Utc).Ticks();
    // Captured by reference, so the test moves time by changing the variable.
    Device::SetWallClockSource([&clock] { return clock; });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2020, 1, 1, 14, 59, 59));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2020, 1, 1, 23, 59, 59));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2020, 1, 1));

    // UTC is now 15:00:00 on the 1st while the local date has turned to the 2nd, so Today must
    // work from local time and not from the UTC date.
    clock += TimeSpan::TicksPerSecond;  // local midnight
    EXPECT_EQ(DateTime::Today(), DateTime(2020, 1, 2));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);

    clock = -5;  // a broken source cannot push a date out of range
    EXPECT_EQ(DateTime::UtcNow(), DateTime::MinValue);
}

TEST_F(DateTimeZone, UnixTimeCountsFromTheEpochInUtc) {
    EXPECT_EQ(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds(), 1'577'836'800);
    EXPECT_EQ(DateTime(2020, 1, 1, 9, 0, 0, DateTimeKind::Local).ToUnixTimeSeconds(), 1'577'836'800);
    // An unspecified kind counts as local here, so 09:00 gives the same second as midnight UTC.
    EXPECT_EQ(DateTime(2020, 1, 1, 9, 0, 0).ToUnixTimeSeconds(), 1'577'836'800);
    // Half a second before the epoch is written as -1 second plus 500,000,000 nanoseconds: the
    // seconds round down so that the nanosecond part stays positive.
    const UnixTime before = DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixTime();
    EXPECT_EQ(before.Seconds, -1);
    EXPECT_EQ(before.Nanoseconds, 500'000'000u);
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 1, 250, DateTimeKind::Utc).ToUnixTimeMilliseconds(), 1'250);

    const DateTime fromUnix = DateTime::FromUnixTime(1'577'836'800, 123'456'789);
    EXPECT_EQ(fromUnix.Kind(), DateTimeKind::Utc);
    // A tick is 100 ns, so 123,456,789 ns become 1,234,567 ticks and the remaining 89 ns are
    // dropped.
    EXPECT_EQ(fromUnix.Ticks(), DateTime(2020, 1, 1).Ticks() + 1'234'567);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1), DateTime(1969, 12, 31, 23, 59, 59, 999));
    // This many seconds before the epoch is exactly tick 0, so one second less is out of range. At
    // the other end, 253,402,300,800 is the first second of year 10000.
    EXPECT_EQ(DateTime::FromUnixTime(-62'135'596'800), DateTime::MinValue);
    EXPECT_THROW(DateTime::FromUnixTime(-62'135'596'801), ArgumentError);
    EXPECT_THROW(DateTime::FromUnixTime(253'402'300'800), ArgumentError);
    // The nanosecond part must stay below one second; a larger value is refused instead of being
    // carried over.
    EXPECT_THROW(DateTime::FromUnixTime(0, 1'000'000'000), ArgumentError);
    // Multiplying this by the ticks per second would overflow, so the seconds have to be checked
    // before the conversion.
    EXPECT_THROW(DateTime::FromUnixTime(INT64_MAX), ArgumentError);
}
