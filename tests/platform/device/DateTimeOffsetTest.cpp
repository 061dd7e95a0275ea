/*
 * Checks a date and time that carries its own offset from UTC in minutes. Comparison and
 * subtraction work on the UTC instant, while the calendar fields and custom text show the value's
 * own clock. Conversions to local time use the device zone, which the expectations take to be 540
 * minutes, or +09:00.
 */
#include <gtest/gtest.h>

#include "platform/base/Error.h"
#include "platform/device/DateTimeOffset.h"
#include "tests/platform/device/DeviceFixture.h"

using namespace plat;

using DateTimeOffsetValue = DeviceTest;

TEST_F(DateTimeOffsetValue, ComparesAsInstantsAndKeepsItsClockAndOffset) {
    // In UTC tokyo and london are both 2020-01-01 00:00:00, and newYork, 19:00:01 plus five hours,
    // is one second later, although its own clock shows the previous year.
    const DateTimeOffset tokyo(DateTime(2020, 1, 1, 9, 0, 0), 540);
    const DateTimeOffset london(DateTime(2020, 1, 1, 0, 0, 0), 0);
    const DateTimeOffset newYork(DateTime(2019, 12, 31, 19, 0, 1), -300);
    EXPECT_EQ(tokyo, london);
    // EqualsExact also compares the offsets, here 540 against 0.
    EXPECT_FALSE(tokyo.EqualsExact(london));
    EXPECT_LT(tokyo, newYork);
    EXPECT_EQ(newYork - tokyo, TimeSpan::FromSeconds(1));
    EXPECT_EQ(tokyo.UtcDateTime(), DateTime(2020, 1, 1, 0, 0, 0));
    EXPECT_EQ(tokyo.UtcDateTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(tokyo.DateTime(), DateTime(2020, 1, 1, 9, 0, 0));
    EXPECT_EQ(tokyo.DateTime().Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(newYork.LocalDateTime(), DateTime(2020, 1, 1, 9, 0, 1));
    EXPECT_EQ(newYork.ToLocalTime().OffsetMinutes(), 540);
    EXPECT_TRUE(newYork.ToOffset(0).EqualsExact(DateTimeOffset(DateTime(2020, 1, 1, 0, 0, 1), 0)));
    EXPECT_EQ(tokyo.Hour(), 9);
    EXPECT_EQ(tokyo.Offset(), TimeSpan(9, 0, 0));

    const DateTimeOffset nextDay = tokyo.AddDays(1);
    EXPECT_EQ(nextDay.OffsetMinutes(), 540);
    EXPECT_EQ(nextDay.DateTime(), DateTime(2020, 1, 2, 9, 0, 0));
    EXPECT_EQ(tokyo.ToString(), "2020/01/01 9:00:00 +09:00");
    EXPECT_EQ(newYork.ToString("yyyy-MM-ddTHH:mm:sszzz K"), "2019-12-31T19:00:01-05:00 -05:00");
    // The "u" pattern converts to UTC before writing, unlike the custom pattern above, which
    // writes the value's own clock and offset.
    EXPECT_EQ(newYork.ToString("u"), "2020-01-01 00:00:01Z");
}

TEST_F(DateTimeOffsetValue, TakesItsOffsetFromTheKindOfADateTime) {
    EXPECT_EQ(DateTimeOffset(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Utc)).OffsetMinutes(), 0);
    EXPECT_EQ(DateTimeOffset(DateTime(2020, 1, 1, 0, 0, 0, DateTimeKind::Local)).OffsetMinutes(), 540);
    // A DateTime of unspecified kind counts as local, so it takes the device offset.
    EXPECT_EQ(DateTimeOffset(DateTime(2020, 1, 1, 0, 0, 0)).OffsetMinutes(), 540);

    // A sign-in stamp read as UTC against today's local midnight: the two compare as instants.
    const DateTimeOffset lastLogin(DateTime(2020, 1, 1, 14, 59, 0, DateTimeKind::Utc));
    // Local midnight on 2 January is 15:00 UTC on the 1st, one minute after the login. Adding that
    // minute makes the two equal, so "less than" turns false.
    const DateTimeOffset todayStart(DateTime(2020, 1, 2, 0, 0, 0, DateTimeKind::Local));
    EXPECT_LT(lastLogin, todayStart);
    EXPECT_FALSE(lastLogin.AddMinutes(1) < todayStart);
}

TEST_F(DateTimeOffsetValue, ZeroValueAndRangeChecks) {
    const DateTimeOffset zero;
    EXPECT_EQ(zero.Ticks(), 0);
    EXPECT_EQ(zero.OffsetMinutes(), 0);
    EXPECT_TRUE(zero.EqualsExact(DateTimeOffset::MinValue));
    EXPECT_EQ(zero.LocalDateTime(), DateTime(9 * TimeSpan::TicksPerHour));

    // Midnight of year 1 at +09:00 would lie nine hours before the first representable UTC
    // instant. The next case passes the other end by an hour, and the third exceeds the offset
    // limit of 14 hours.
    EXPECT_THROW(DateTimeOffset(DateTime(), 540), ArgumentError);
    EXPECT_THROW(DateTimeOffset(DateTime::MaxValue, -60), ArgumentError);
    EXPECT_THROW(DateTimeOffset(DateTime(2020, 1, 1), 14 * 60 + 1), ArgumentError);
    // The device's +09:00 is applied here, which fails as above. The braces keep this an
    // expression; with parentheses it would declare a function.
    EXPECT_THROW(DateTimeOffset{DateTime{}}, ArgumentError);
    EXPECT_THROW(DateTimeOffset::MaxValue.ToLocalTime(), ArgumentError);
    EXPECT_THROW(DateTimeOffset::MaxValue.Add(TimeSpan(1)), ArgumentError);
    // LocalDateTime clamps at the end of the range where ToLocalTime throws.
    EXPECT_EQ(DateTimeOffset::MaxValue.LocalDateTime(), DateTime::MaxValue);
}

TEST_F(DateTimeOffsetValue, NowIsTheWallClockAtTheDeviceOffset) {
    Device::SetWallClockSource([] { return DateTime(2020, 6, 30, 15, 0, 0).Ticks(); });
    const DateTimeOffset now = DateTimeOffset::Now();
    EXPECT_EQ(now.OffsetMinutes(), 540);
    // 15:00 UTC plus nine hours is midnight, so the local date is already in the next month.
    EXPECT_EQ(now.DateTime(), DateTime(2020, 7, 1, 0, 0, 0));
    EXPECT_TRUE(DateTimeOffset::UtcNow().EqualsExact(DateTimeOffset(DateTime(2020, 6, 30, 15, 0, 0), 0)));
}
