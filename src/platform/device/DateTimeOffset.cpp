/*
 * Keeps a clock time and its offset in whole minutes consistent with each other. Public
 * constructors, offset changes and additions pass through Check, which looks at the offset, the
 * clock and the resulting UTC instant; the private constructor then stores the checked pair as it
 * is. Local conversions ask the device's zone for its offset, and text goes to the shared pattern
 * writer.
 */
#include "platform/device/DateTimeOffset.h"

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/device/DateTimeFormat.h"
#include "platform/device/Device.h"

namespace plat {
namespace {

int WholeMinutes(int64_t offsetTicks) {
    return static_cast<int>(offsetTicks / TimeSpan::TicksPerMinute);
}

// Both clock and UTC must fit: 0001-01-01 00:00 at +60 minutes has a valid clock but an instant
// one hour too early.
void Check(int64_t clockTicks, int offsetMinutes) {
    if (offsetMinutes > DateTimeOffset::MaxOffsetMinutes || offsetMinutes < -DateTimeOffset::MaxOffsetMinutes) {
        throw ArgumentError(fmt::format("offset out of range: {} minutes", offsetMinutes));
    }
    const int64_t utc = clockTicks - offsetMinutes * TimeSpan::TicksPerMinute;
    if (clockTicks < 0 || clockTicks > DateTime::MaxTicks || utc < 0 || utc > DateTime::MaxTicks) {
        throw ArgumentError(
            fmt::format("date-time with offset out of range: {} ticks at {} minutes", clockTicks, offsetMinutes));
    }
}

}  // namespace

DateTimeOffset::DateTimeOffset(plat::DateTime clock, int offsetMinutes)
    : clockTicks_(clock.Ticks()), offsetMinutes_(static_cast<int16_t>(offsetMinutes)) {
    // Check gets the full int, not the stored 16-bit value, in which 65,536 would have become 0
    // and passed.
    Check(clock.Ticks(), offsetMinutes);
}

DateTimeOffset::DateTimeOffset(plat::DateTime value) : clockTicks_(value.Ticks()) {
    const int minutes =
        value.Kind() == DateTimeKind::Utc ? 0 : WholeMinutes(Device::GetTimeZone().OffsetTicksAtLocal(value.Ticks()));
    Check(value.Ticks(), minutes);
    offsetMinutes_ = static_cast<int16_t>(minutes);
}

DateTimeOffset DateTimeOffset::UtcNow() {
    return DateTimeOffset(plat::DateTime::UtcNow(), 0);
}

DateTimeOffset DateTimeOffset::Now() {
    return UtcNow().ToLocalTime();
}

DateTimeOffset DateTimeOffset::ToOffset(int offsetMinutes) const {
    const int64_t utc = UtcTicks();
    const int64_t clock = utc + offsetMinutes * TimeSpan::TicksPerMinute;
    Check(clock, offsetMinutes);
    return DateTimeOffset(clock, offsetMinutes, 0);
}

DateTimeOffset DateTimeOffset::ToLocalTime() const {
    return ToOffset(WholeMinutes(Device::GetTimeZone().OffsetTicksAtUtc(UtcTicks())));
}

DateTimeOffset DateTimeOffset::Add(TimeSpan span) const {
    // DateTime() is the member function that returns the clock time, not a new default value. Its
    // Add rejects a clock out of range, and Check then covers the instant.
    const plat::DateTime clock = DateTime().Add(span);
    Check(clock.Ticks(), offsetMinutes_);
    return DateTimeOffset(clock.Ticks(), offsetMinutes_, 0);
}

std::string DateTimeOffset::ToString() const {
    return ToString("yyyy/MM/dd H:mm:ss zzz");
}

std::string DateTimeOffset::ToString(std::string_view pattern) const {
    return detail::FormatDateTime({clockTicks_, DateTimeKind::Unspecified, Offset().Ticks(), true}, pattern);
}

}  // namespace plat
