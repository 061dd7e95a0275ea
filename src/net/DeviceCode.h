/*
 * Ties the 32-bit platform codes to printable names through one constexpr table, so a new code
 * needs its own row there.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "net/CodeName.h"

// The client's platform; this client always sends Android.
enum class Device : std::int32_t {
    Android = 11,
    iOS = 12,
};

inline constexpr auto kDeviceNames = std::to_array<CodeName<Device>>({
    {Device::Android, "Android"},
    {Device::iOS, "iOS"},
});

constexpr std::string_view NameOf(Device code) {
    return NameIn(kDeviceNames, code);
}
