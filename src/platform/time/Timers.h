#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/time/Time.h"

namespace plat {

using TimerId = uint64_t;

// What the platform's own waits register: no callable to allocate. The entry holds `object` until
// it runs (run(object)) or is cancelled or dropped unrun (drop(object), when given).
struct TimerTarget {
    std::shared_ptr<void> object;
    void (*run)(void*) = nullptr;
    void (*drop)(void*) = nullptr;
};

// The three timer queues of the Timers phase: game time, then real time, then frames.
// Each runs its entries in (due, registration) order. An entry never runs in the frame that
// registered it, so no wait completes in the frame that created it.
class Timers {
  public:
    // Runs fn in the first Timers phase whose clock has reached dueMicros.
    static TimerId At(TimeBase base, int64_t dueMicros, std::function<void()> fn);
    static TimerId At(TimeBase base, int64_t dueMicros, TimerTarget target);
    // Runs fn in the Timers phase of frame `frame` (or the next one run after it).
    static TimerId AtFrame(int64_t frame, std::function<void()> fn);
    static TimerId AtFrame(int64_t frame, TimerTarget target);
    // Runs poll once per frame, from the next frame, until it returns true.
    static TimerId Poll(std::function<bool()> poll);
    // False when the entry has already run or was cancelled. A cancelled entry's callable goes at once.
    static bool Cancel(TimerId id);

    static size_t Pending();
    static void RunPhase();
    // Drops every entry without running it.
    static void Clear();
};

}  // namespace plat
