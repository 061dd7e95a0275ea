/*
 * Reads the steady clock for measuring intervals and the system clock for UTC time.
 */
#include "platform/time/SystemClock.h"

#include <chrono>

namespace plat {

int64_t SystemClock::SteadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcTicks() {
    using namespace std::chrono;
    constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks since 0001-01-01
    auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Integer division turns nanoseconds into 100 ns ticks: 250 ns past the epoch adds 2.
    return kUnixEpochTicks + since / 100;
}

}  // namespace plat
