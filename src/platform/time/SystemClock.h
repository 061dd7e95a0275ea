#pragma once

#include <cstdint>

namespace plat {

// The only reader of the machine's clocks. Game code never calls it: the real-time runner
// measures frames with it, and the device wall clock reads it in real-time mode.
struct SystemClock {
    static int64_t SteadyMicros();
    // 100 ns ticks since 0001-01-01 UTC.
    static int64_t UtcTicks();
};

}  // namespace plat
