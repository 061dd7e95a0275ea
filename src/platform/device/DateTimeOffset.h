#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/DateTime.h"
#include "platform/device/TimeSpan.h"

namespace plat {

// A clock time with its offset from UTC in whole minutes. Equality and ordering are those of the
// instants; EqualsExact also compares clock and offset.
class DateTimeOffset {
  public:
    static constexpr int MaxOffsetMinutes = 14 * 60;

    constexpr DateTimeOffset() = default;
    // Throw ArgumentError when the offset is beyond 14 hours or the instant leaves the range.
    DateTimeOffset(plat::DateTime clock, int offsetMinutes);
    // A Utc value gets offset 0; any other gets the device zone's offset at that local time.
    explicit DateTimeOffset(plat::DateTime value);

    static const DateTimeOffset MinValue;
    static const DateTimeOffset MaxValue;

    static DateTimeOffset Now();
    static DateTimeOffset UtcNow();

    plat::DateTime DateTime() const { return plat::DateTime(clockTicks_, DateTimeKind::Unspecified, 0); }
    plat::DateTime UtcDateTime() const { return plat::DateTime(UtcTicks(), DateTimeKind::Utc, 0); }
    plat::DateTime LocalDateTime() const { return UtcDateTime().ToLocalTime(); }
    constexpr int64_t Ticks() const { return clockTicks_; }
    constexpr int64_t UtcTicks() const { return clockTicks_ - offsetMinutes_ * TimeSpan::TicksPerMinute; }
    constexpr int OffsetMinutes() const { return offsetMinutes_; }
    TimeSpan Offset() const { return TimeSpan(offsetMinutes_ * TimeSpan::TicksPerMinute); }

    int Year() const { return DateTime().Year(); }
    int Month() const { return DateTime().Month(); }
    int Day() const { return DateTime().Day(); }
    int Hour() const { return DateTime().Hour(); }
    int Minute() const { return DateTime().Minute(); }
    int Second() const { return DateTime().Second(); }
    int Millisecond() const { return DateTime().Millisecond(); }

    // The same instant at another offset; throw ArgumentError when the clock would leave the range.
    DateTimeOffset ToOffset(int offsetMinutes) const;
    DateTimeOffset ToLocalTime() const;  // at the device zone's offset for this instant
    DateTimeOffset ToUniversalTime() const { return ToOffset(0); }

    // Keep the offset; throw ArgumentError when the result leaves the range.
    DateTimeOffset Add(TimeSpan span) const;
    DateTimeOffset AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    DateTimeOffset AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    DateTimeOffset AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    DateTimeOffset AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    DateTimeOffset AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }

    DateTimeOffset operator+(TimeSpan span) const { return Add(span); }
    DateTimeOffset operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTimeOffset& other) const { return TimeSpan(UtcTicks() - other.UtcTicks()); }
    constexpr bool operator==(const DateTimeOffset& other) const { return UtcTicks() == other.UtcTicks(); }
    constexpr std::strong_ordering operator<=>(const DateTimeOffset& other) const {
        return UtcTicks() <=> other.UtcTicks();
    }
    constexpr bool EqualsExact(const DateTimeOffset& other) const {
        return clockTicks_ == other.clockTicks_ && offsetMinutes_ == other.offsetMinutes_;
    }

    // The patterns of DateTime; "z", "zz", "zzz" and "K" give this value's offset. Default "yyyy/MM/dd H:mm:ss zzz".
    std::string ToString() const;
    std::string ToString(std::string_view pattern) const;

  private:
    constexpr DateTimeOffset(int64_t clockTicks, int offsetMinutes, int)
        : clockTicks_(clockTicks), offsetMinutes_(static_cast<int16_t>(offsetMinutes)) {}

    int64_t clockTicks_ = 0;
    int16_t offsetMinutes_ = 0;
};

inline constexpr DateTimeOffset DateTimeOffset::MinValue{0, 0, 0};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{DateTime::MaxTicks, 0, 0};

}  // namespace plat
