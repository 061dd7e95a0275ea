#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/TimeSpan.h"

namespace plat {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Seconds and sub-second part since 1970-01-01 UTC; Nanoseconds is a multiple of 100.
struct UnixTime {
    int64_t Seconds = 0;
    uint32_t Nanoseconds = 0;
};

// A calendar instant in 100 ns ticks since 0001-01-01 00:00 (proleptic Gregorian), with a kind.
// Comparisons and differences look at the ticks only, never at the kind. Constructors and arithmetic
// throw ArgumentError outside 0001-01-01..9999-12-31; zone conversions clamp instead.
class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);

    static const DateTime MinValue;
    static const DateTime MaxValue;

    // The device's wall clock (Device::SetWallClockSource) in the device's zone (Device::SetTimeZone).
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    plat::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;  // midnight of the same day, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Unspecified counts as UTC here and as local in ToUniversalTime. Results clamp to MinValue..MaxValue.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind, 0); }

    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;  // rounded to whole milliseconds, as are the others
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime Subtract(TimeSpan span) const { return Add(-span); }
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // Converts to UTC first unless the value already is (an Unspecified value counts as local).
    UnixTime ToUnixTime() const;
    int64_t ToUnixTimeSeconds() const;       // floored
    int64_t ToUnixTimeMilliseconds() const;  // floored
    // Utc values; throw ArgumentError outside the range.
    static DateTime FromUnixTime(int64_t seconds, uint32_t nanoseconds = 0);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

    // Custom patterns ("yyyy/MM/dd HH:mm:ss", "HH:mm:ss", "MM/dd", "yyyy-MM-dd", quotes and '\' for literals)
    // and the one-letter standard forms of the Japanese culture ("G" is the default:
    // "yyyy/MM/dd H:mm:ss"). An unknown one-letter form or a bad pattern throws FormatError.
    std::string ToString() const;
    std::string ToString(std::string_view pattern) const;

    // Accepts exactly, with nothing around them:
    //   yyyy-MM-ddTHH:mm[:ss[.f..fffffff]][Z|+hh:mm|-hh:mm]   (with an offset: converted to local time)
    //   yyyy-MM-dd HH:mm[:ss]
    //   yyyy/M/d H:mm[:ss]
    //   yyyy/MM/dd
    // Parse throws FormatError on anything else or on a field out of range; TryParse returns false.
    static DateTime Parse(std::string_view text);
    static bool TryParse(std::string_view text, DateTime& result);

  private:
    constexpr DateTime(int64_t ticks, DateTimeKind kind, int) : ticks_(ticks), kind_(kind) {}
    static DateTime Clamped(int64_t ticks, DateTimeKind kind);

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;

    friend class DateTimeOffset;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::MaxTicks, DateTimeKind::Unspecified, 0};

}  // namespace plat
