/*
 * Represents a moment as 100-nanosecond ticks since the start of year 1 plus a kind, and converts
 * it to and from calendar fields, Unix time and local time. Calendar getters all go through
 * SplitDate, and zone offsets come from Device. Building from fields, adding a span and reading
 * Unix time throw when out of range, while zone conversions clamp to the nearest end.
 */
#include "platform/device/DateTime.h"

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/device/DateTimeFormat.h"
#include "platform/device/Device.h"

namespace plat {
namespace {

// Days before each month, with the year's length as the last entry, so a month's length is the
// difference of two neighbours.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146'097;
constexpr int64_t kDaysPer100Years = 36'524;
constexpr int64_t kDaysPer4Years = 1'461;
// The first second of year 1 and the last of year 9999, counted from 1970.
constexpr int64_t kMinUnixSeconds = -62'135'596'800;
constexpr int64_t kMaxUnixSeconds = 253'402'300'799;

const int* DaysToMonth(int year) {
    return DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
}

// Rounds down where plain division rounds toward zero: -1 by 1000 gives -1, not 0, which leaves a
// remainder that is not negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct DatePart {
    int year;
    int month;
    int day;
    int dayOfYear;
};

DatePart SplitDate(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    const int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle divides one too far: 146,096 / 36,524 is 4, yet the day
    // belongs to the fourth century, index 3.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    // Likewise for the 366th day of a leap year: 1,460 / 365 is 4.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    DatePart part{};
    part.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    part.dayOfYear = static_cast<int>(n) + 1;
    const int* table = DaysToMonth(part.year);
    // Here n counts from 0. In a common year, 59 passes 31 and 59 but not 90, giving month 3 and
    // day 1. The last table entry exceeds any n, so the loop ends by month 12.
    int month = 1;
    while (n >= table[month]) ++month;
    part.month = month;
    part.day = static_cast<int>(n) - table[month - 1] + 1;
    return part;
}

void CheckTicks(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw ArgumentError(fmt::format("date-time ticks out of range: {}", ticks));
    }
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) throw ArgumentError(fmt::format("month out of range: {}", month));
    const int* table = DaysToMonth(year);
    return table[month] - table[month - 1];
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    CheckTicks(ticks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind) {
    // The month is tested before DaysInMonth is called, which would otherwise throw its own error
    // for a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw ArgumentError(fmt::format("not a valid date-time: {}-{}-{} {}:{}:{}.{}", year, month, day, hour, minute,
                                        second, millisecond));
    }
    const int64_t y = year - 1;
    // Whole years before this one, their leap days, then the days within the year. For 2000-03-01,
    // y is 1999: 729,635 + 499 - 19 + 4 + 60 + 1 - 1 = 730,179.
    const int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + DaysToMonth(year)[month - 1] + day - 1;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::Clamped(int64_t ticks, DateTimeKind kind) {
    return DateTime(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks, kind, 0);
}

DateTime DateTime::UtcNow() {
    return Clamped(Device::UtcNowTicks(), DateTimeKind::Utc);
}
DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

int DateTime::Year() const {
    return SplitDate(ticks_).year;
}
int DateTime::Month() const {
    return SplitDate(ticks_).month;
}
int DateTime::Day() const {
    return SplitDate(ticks_).day;
}
int DateTime::DayOfYear() const {
    return SplitDate(ticks_).dayOfYear;
}

plat::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<plat::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, 0);
}

DateTime DateTime::ToLocalTime() const {
    // Any kind other than Local is read as UTC here, while ToUniversalTime reads any kind other
    // than Utc as local.
    if (kind_ == DateTimeKind::Local) return *this;
    // Offsets are below a day, so the sum cannot overflow; the result clamps at the ends.
    return Clamped(ticks_ + Device::GetTimeZone().OffsetTicksAtUtc(ticks_), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return Clamped(ticks_ - Device::GetTimeZone().OffsetTicksAtLocal(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::Add(TimeSpan span) const {
    const int64_t t = span.Ticks();
    // Compares against the room left on each side, so the sum is formed only once it is known to
    // fit.
    if (t > MaxTicks - ticks_ || t < -ticks_) {
        throw ArgumentError(fmt::format("date-time arithmetic out of range: {} + {} ticks", ticks_, t));
    }
    return DateTime(ticks_ + t, kind_, 0);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return Add(TimeSpan(ticks));
}
DateTime DateTime::AddMilliseconds(double value) const {
    return Add(TimeSpan::FromMilliseconds(value));
}
DateTime DateTime::AddSeconds(double value) const {
    return Add(TimeSpan::FromSeconds(value));
}
DateTime DateTime::AddMinutes(double value) const {
    return Add(TimeSpan::FromMinutes(value));
}
DateTime DateTime::AddHours(double value) const {
    return Add(TimeSpan::FromHours(value));
}
DateTime DateTime::AddDays(double value) const {
    return Add(TimeSpan::FromDays(value));
}

UnixTime DateTime::ToUnixTime() const {
    const int64_t utc = kind_ == DateTimeKind::Utc ? ticks_ : ToUniversalTime().ticks_;
    const int64_t sinceEpoch = utc - UnixEpochTicks;
    // Rounding down keeps the fraction positive before 1970: 5,000,000 ticks before the epoch
    // gives -1 s and 500,000,000 ns.
    const int64_t seconds = FloorDiv(sinceEpoch, TimeSpan::TicksPerSecond);
    const int64_t rest = sinceEpoch - seconds * TimeSpan::TicksPerSecond;
    return {seconds, static_cast<uint32_t>(rest * 100)};
}

int64_t DateTime::ToUnixTimeSeconds() const {
    return ToUnixTime().Seconds;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    const UnixTime u = ToUnixTime();
    return u.Seconds * 1000 + u.Nanoseconds / 1'000'000;
}

DateTime DateTime::FromUnixTime(int64_t seconds, uint32_t nanoseconds) {
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds || nanoseconds >= 1'000'000'000) {
        throw ArgumentError(fmt::format("unix time out of range: {} s {} ns", seconds, nanoseconds));
    }
    // Anything finer than a tick is dropped: 250 ns adds 2 ticks.
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond + nanoseconds / 100, DateTimeKind::Utc, 0);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    // For -1500 ms this gives -2 s with 500 ms left over, so the cast to unsigned below gets no
    // negative value.
    const int64_t seconds = FloorDiv(milliseconds, 1000);
    return FromUnixTime(seconds, static_cast<uint32_t>((milliseconds - seconds * 1000) * 1'000'000));
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view pattern) const {
    // Ticks of any kind but Utc are looked up as local time to find the offset passed to the
    // formatter.
    const int64_t offset = kind_ == DateTimeKind::Utc ? 0 : Device::GetTimeZone().OffsetTicksAtLocal(ticks_);
    return detail::FormatDateTime({ticks_, kind_, offset, false}, pattern);
}

}  // namespace plat
