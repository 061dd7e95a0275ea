#pragma once

#include <functional>
#include <utility>

// Lowers what an operation raised (a panel, an overlay) on every way out of that operation: a
// normal end, an early return, a throw, or its coroutine frame being destroyed with its owner. A
// path that hands the raised thing on to someone else calls HandOn() first.
class ScopeGuard {
  public:
    ScopeGuard() = default;
    explicit ScopeGuard(std::function<void()> lower) : lower_(std::move(lower)) {}
    ScopeGuard(ScopeGuard&& other) noexcept : lower_(std::exchange(other.lower_, nullptr)) {}
    ScopeGuard& operator=(ScopeGuard&& other) noexcept {
        if (this != &other) {
            Lower();
            lower_ = std::exchange(other.lower_, nullptr);
        }
        return *this;
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() { Lower(); }

    // Lowers now (once); later exits do nothing.
    void Lower() {
        if (auto lower = std::exchange(lower_, nullptr)) lower();
    }
    // The raised thing is someone else's to lower now.
    void HandOn() { lower_ = nullptr; }
    bool IsHeld() const { return static_cast<bool>(lower_); }

  private:
    std::function<void()> lower_;
};
