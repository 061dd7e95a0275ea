#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace plat {

// The queue through which work done on other threads comes back to the logic thread. It is drained
// in the MainThreadQueue phase: the items posted before the drain began, in post order.
struct MainThread {
    // Any thread.
    static void Post(std::function<void()> fn);
    static bool IsCurrent();

    // Engine side.
    static void BindCurrentThread();
    static int Drain();
    static size_t Pending();
    // Discards queued items (at shutdown).
    static void Clear();

    enum class WaitResult { Posted, Idle, TimedOut };
    // Blocks until something is posted or no ExternalOp is in flight (the fixture's Settle).
    static WaitResult WaitForPostOrIdle(std::chrono::milliseconds timeout);
    // Blocks for the timeout or until Wake() (the real-time runner's pacing between frames).
    static void Sleep(std::chrono::microseconds timeout);
    static void Wake();
};

}  // namespace plat
