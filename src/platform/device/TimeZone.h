#pragma once

#include <cstdint>

namespace plat {

// The device's zone: a fixed offset, or the system zone of the process (TZ, through localtime_r),
// since the standard library here has no zone database.
class TimeZone {
  public:
    static TimeZone Fixed(int offsetMinutes);  // throws ArgumentError beyond 14 hours
    static TimeZone System();

    bool IsSystem() const { return system_; }

    // Offset from UTC, in ticks, in force at a UTC instant.
    int64_t OffsetTicksAtUtc(int64_t utcTicks) const;
    // Offset in force at a local clock time. In a gap or an overlap of daylight-saving time the
    // offset in force just after the change is taken.
    int64_t OffsetTicksAtLocal(int64_t localTicks) const;

  private:
    TimeZone(bool system, int64_t fixedTicks) : system_(system), fixedTicks_(fixedTicks) {}

    bool system_;
    int64_t fixedTicks_;
};

}  // namespace plat
