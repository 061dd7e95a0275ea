#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/time/Time.h"

namespace plat {

using TimerId = uint64_t;

// What keeps a timer's target alive until its entry is done with it: a shared handle, or a
// pointer counted by hand (`release` runs once, when the entry goes).
class TimerHold {
  public:
    TimerHold() = default;
    TimerHold(std::nullptr_t) {}  // NOLINT: nothing held
    template <class T>
    TimerHold(std::shared_ptr<T> p) : shared_(std::move(p)) {}  // NOLINT: a shared target
    TimerHold(void* raw, void (*release)(void*)) : raw_(raw), release_(release) {}
    TimerHold(TimerHold&& other) noexcept
        : shared_(std::move(other.shared_)),
          raw_(std::exchange(other.raw_, nullptr)),
          release_(std::exchange(other.release_, nullptr)) {}
    TimerHold& operator=(TimerHold&& other) noexcept {
        TimerHold gone(std::move(*this));
        shared_ = std::move(other.shared_);
        raw_ = std::exchange(other.raw_, nullptr);
        release_ = std::exchange(other.release_, nullptr);
        return *this;
    }
    ~TimerHold() {
        if (release_) release_(raw_);
    }

    void* get() const { return raw_ ? raw_ : shared_.get(); }

  private:
    std::shared_ptr<void> shared_;
    void* raw_ = nullptr;
    void (*release_)(void*) = nullptr;
};

// What the platform's own waits register: no callable to allocate. The entry holds `object` until
// it runs (run(object)) or is cancelled or dropped unrun (drop(object), when given).
struct TimerTarget {
    TimerHold object;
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
