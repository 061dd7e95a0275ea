/*
 * Builds time spans from clock parts or fractional units and does their arithmetic on 64-bit
 * ticks. The From* factories hand their value to one helper with the length of the unit in
 * milliseconds, while the component constructors add up whole integers and skip floating point.
 * Results are range-checked before a span is made, so a span that does not fit raises
 * ArgumentError instead of wrapping.
 */
#include "platform/device/TimeSpan.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/base/Error.h"

namespace plat {
namespace {

// The division truncates, so a millisecond count up to this limit still fits int64_t once
// multiplied back into ticks.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;

// Whole milliseconds, rounded half away from zero, as the spans added to dates are.
TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) throw ArgumentError("a time span cannot be NaN");
    // The cast below truncates, so half a unit is added away from zero first: 1.5 becomes 2.0 and
    // gives 2, -1.5 becomes -2.0 and gives -2, and 1.4 becomes 1.9 and gives 1.
    const double millis = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
    // Must come before the cast, since converting a double outside the int64_t range is undefined.
    // Infinities fail here too.
    if (!(millis < static_cast<double>(kMaxMilliseconds) && millis > -static_cast<double>(kMaxMilliseconds))) {
        throw ArgumentError(fmt::format("time span out of range: {} ms", value * millisecondsPerUnit));
    }
    return TimeSpan(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

int64_t CheckedTicks(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t milliseconds) {
    // The callers pass ints, and even INT_MAX days is about 1.9e17 ms, so this sum cannot
    // overflow. Parts may differ in sign: 1 hour and -30 minutes make 30 minutes.
    const int64_t totalMs = ((days * 24 + hours) * 3600 + minutes * 60 + seconds) * 1000 + milliseconds;
    if (totalMs > kMaxMilliseconds || totalMs < -kMaxMilliseconds) throw ArgumentError("time span out of range");
    return totalMs * TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000);
}
TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000);
}

TimeSpan TimeSpan::Duration() const {
    return ticks_ < 0 ? -*this : *this;
}

TimeSpan TimeSpan::operator-() const {
    // INT64_MIN has no positive counterpart in int64_t. Duration relies on this check for its own
    // throw.
    if (ticks_ == INT64_MIN) throw ArgumentError("the negation of TimeSpan.MinValue is out of range");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &sum)) throw ArgumentError("time span sum out of range");
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
        throw ArgumentError("time span difference out of range");
    }
    return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
    // Negating in unsigned arithmetic gives the right magnitude even for INT64_MIN.
    const uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    const uint64_t days = magnitude / TicksPerDay;
    const uint64_t rest = magnitude % TicksPerDay;
    std::string out = ticks_ < 0 ? "-" : "";
    if (days > 0) out += fmt::format("{}.", days);
    // For -90.5 s the magnitude is 905,000,000 ticks: 0 hours, 1 minute, 90 % 60 = 30 seconds and
    // a fraction of 5,000,000, written "-00:01:30.5000000".
    out +=
        fmt::format("{:02}:{:02}:{:02}", rest / TicksPerHour, rest / TicksPerMinute % 60, rest / TicksPerSecond % 60);
    if (const uint64_t fraction = rest % TicksPerSecond; fraction > 0) out += fmt::format(".{:07}", fraction);
    return out;
}

}  // namespace plat
