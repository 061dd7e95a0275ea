#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/device/TimeZone.h"

namespace plat {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

// What the game reads of the phone. Every value is a setting that the engine or a test injects.
// Main thread only.
class Device {
  public:
    static void SetTimeZone(TimeZone zone);
    static TimeZone GetTimeZone();

    // The wall clock as UTC ticks. The system clock unless a source is set (the engine sets
    // epoch + virtual real time in virtual mode); an empty function restores the system clock.
    static void SetWallClockSource(std::function<int64_t()> utcTicks);
    static int64_t UtcNowTicks();

    static const std::string& Model();
    static void SetModel(std::string model);
    static const std::string& OperatingSystem();
    static void SetOperatingSystem(std::string description);
    // 0..1, or -1 when unknown. Other values throw ArgumentError.
    static float BatteryLevel();
    static void SetBatteryLevel(float level);
    static plat::BatteryStatus GetBatteryStatus();
    static void SetBatteryStatus(plat::BatteryStatus status);

    // Back to the system zone, the system clock and the defaults ("Headless", "Linux", -1, Unknown).
    static void Reset();
};

}  // namespace plat
