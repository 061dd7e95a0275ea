/*
 * Keeps the device settings in one State shared by the whole process, which the static functions
 * read and replace. The wall clock is the exception to plain storage: it is asked anew on every
 * call, from the injected source or else the system clock. There is no locking.
 */
#include "platform/device/Device.h"

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/time/SystemClock.h"

namespace plat {
namespace {

struct State {
    TimeZone zone = TimeZone::System();
    std::function<int64_t()> wallClock;
    std::string model = "Headless";
    std::string operatingSystem = "Linux";
    float batteryLevel = -1.0f;
    plat::BatteryStatus batteryStatus = plat::BatteryStatus::Unknown;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& Current() {
    static State state;
    return state;
}

}  // namespace

void Device::SetTimeZone(TimeZone zone) {
    Current().zone = zone;
}
TimeZone Device::GetTimeZone() {
    return Current().zone;
}

void Device::SetWallClockSource(std::function<int64_t()> utcTicks) {
    Current().wallClock = std::move(utcTicks);
}

int64_t Device::UtcNowTicks() {
    const auto& source = Current().wallClock;
    // The machine's clock only until the engine sets its own source, and only through the time area.
    return source ? source() : SystemClock::UtcTicks();
}

const std::string& Device::Model() {
    return Current().model;
}
void Device::SetModel(std::string model) {
    Current().model = std::move(model);
}
const std::string& Device::OperatingSystem() {
    return Current().operatingSystem;
}
void Device::SetOperatingSystem(std::string description) {
    Current().operatingSystem = std::move(description);
}
float Device::BatteryLevel() {
    return Current().batteryLevel;
}

void Device::SetBatteryLevel(float level) {
    // Written as a negated condition so that NaN, which fails every comparison, is rejected too.
    if (!(level == -1.0f || (level >= 0.0f && level <= 1.0f))) {
        throw ArgumentError(fmt::format("battery level must be 0..1 or -1: {}", level));
    }
    Current().batteryLevel = level;
}

plat::BatteryStatus Device::GetBatteryStatus() {
    return Current().batteryStatus;
}
void Device::SetBatteryStatus(plat::BatteryStatus status) {
    Current().batteryStatus = status;
}

void Device::Reset() {
    // A fresh State asks for the system zone again and drops the clock source.
    Current() = State{};
}

}  // namespace plat
