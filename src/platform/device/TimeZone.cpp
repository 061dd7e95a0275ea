#include "platform/device/TimeZone.h"

#include <fmt/format.h>
#include <time.h>

#include "platform/base/Error.h"
#include "platform/device/DateTime.h"
#include "platform/device/TimeSpan.h"

namespace plat {
namespace {

int64_t SystemOffsetAtUtc(int64_t utcTicks) {
    const int64_t sinceEpoch = utcTicks - DateTime::UnixEpochTicks;
    int64_t seconds = sinceEpoch / TimeSpan::TicksPerSecond;
    if (sinceEpoch % TimeSpan::TicksPerSecond < 0) --seconds;
    const auto t = static_cast<time_t>(seconds);
    // localtime_r need not read TZ again by itself; tzset does, so a changed TZ takes effect.
    tzset();
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    // Whole minutes, as offsets of date-times with offset are.
    return local.tm_gmtoff / 60 * TimeSpan::TicksPerMinute;
}

}  // namespace

TimeZone TimeZone::Fixed(int offsetMinutes) {
    if (offsetMinutes > 14 * 60 || offsetMinutes < -14 * 60) {
        throw ArgumentError(fmt::format("time zone offset out of range: {} minutes", offsetMinutes));
    }
    return TimeZone(false, offsetMinutes * TimeSpan::TicksPerMinute);
}

TimeZone TimeZone::System() {
    return TimeZone(true, 0);
}

int64_t TimeZone::OffsetTicksAtUtc(int64_t utcTicks) const {
    return system_ ? SystemOffsetAtUtc(utcTicks) : fixedTicks_;
}

int64_t TimeZone::OffsetTicksAtLocal(int64_t localTicks) const {
    if (!system_) return fixedTicks_;
    // Real zones change their offset at most once within two days, so the offsets a day before and
    // a day after are the only candidates; the later one wins in overlaps and gaps.
    const int64_t later = SystemOffsetAtUtc(localTicks + TimeSpan::TicksPerDay);
    if (SystemOffsetAtUtc(localTicks - later) == later) return later;
    const int64_t earlier = SystemOffsetAtUtc(localTicks - TimeSpan::TicksPerDay);
    if (SystemOffsetAtUtc(localTicks - earlier) == earlier) return earlier;
    return later;
}

}  // namespace plat
